// What the window thread and the game thread share: tick count, key flags and the quit request.
#include "shell/window/host_signals.h"

namespace krast {

// The change is made under the mutex so that a waiter between its check and its sleep cannot miss it.
template <typename Change>
void HostSignals::ChangeAndWake(Change change) {
    {
        std::lock_guard lock(mutex_);
        change();
    }
    changed_.notify_all();
}

void HostSignals::StartClock(Clock::time_point start, Clock::duration length) {
    clockStart_ = start;
    tickLength_ = length;
    ChangeAndWake([this] { clocked_.store(true, std::memory_order_release); });
}

// Sleeps until `done`, woken by a change or, on the clock, by the tick after `tick`.
template <typename Done>
void HostSignals::WaitUntil(std::unique_lock<std::mutex>& lock, uint32_t tick, Done done) {
    while (!done()) {
        if (onSleep_) onSleep_();
        if (clocked_.load(std::memory_order_acquire)) {
            changed_.wait_until(lock, clockStart_ + (static_cast<int64_t>(tick) + 1) * tickLength_);
        } else {
            changed_.wait(lock);
        }
    }
}

void HostSignals::Tick() {
    ChangeAndWake([this] { tickCount_.fetch_add(1, std::memory_order_acq_rel); });
}

void HostSignals::SetKey(int index, bool down) {
    const uint8_t bit = static_cast<uint8_t>(1u << index);
    if (((KeyMask() & bit) != 0) == down) return;  // key repeat: nothing changes, nobody to wake
    ChangeAndWake([&] {
        if (down) {
            keyMask_.fetch_or(bit, std::memory_order_acq_rel);
        } else {
            keyMask_.fetch_and(static_cast<uint8_t>(~bit), std::memory_order_acq_rel);
        }
    });
}

void HostSignals::ReleaseAllKeys() {
    ChangeAndWake([this] { keyMask_.store(0, std::memory_order_release); });
}

void HostSignals::RequestQuit() {
    ChangeAndWake([this] { quit_.store(true, std::memory_order_release); });
}

void HostSignals::Nudge() {
    ChangeAndWake([this] { nudges_.fetch_add(1, std::memory_order_acq_rel); });
}

bool HostSignals::WaitTickAfter(uint32_t tick, std::optional<uint64_t> nudges) {
    std::unique_lock lock(mutex_);
    WaitUntil(lock, tick,
              [&] { return Quitting() || TickCount() != tick || (nudges && Nudges() != *nudges); });
    return !Quitting();
}

bool HostSignals::WaitKeysOrTick(uint8_t mask, uint32_t tick, std::optional<uint64_t> nudges) {
    std::unique_lock lock(mutex_);
    WaitUntil(lock, tick, [&] {
        return Quitting() || TickCount() != tick || KeyMask() != mask || (nudges && Nudges() != *nudges);
    });
    return !Quitting();
}

bool HostSignals::RestUntil(uint8_t mask, uint32_t untilTick) {
    std::unique_lock lock(mutex_);
    const uint64_t nudges = nudges_.load(std::memory_order_acquire);
    // Counted in ticks from here, so that a count that wraps around ends the rest all the same.
    const uint32_t from = TickCount();
    const uint32_t ticks = untilTick - from;
    WaitUntil(lock, untilTick - 1, [&] {
        return Quitting() || KeyMask() != mask || nudges_.load(std::memory_order_acquire) != nudges ||
               TickCount() - from >= ticks;
    });
    return !Quitting();
}

}  // namespace krast
