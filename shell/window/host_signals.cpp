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

bool HostSignals::WaitTickAfter(uint32_t tick) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return Quitting() || TickCount() != tick; });
    return !Quitting();
}

bool HostSignals::WaitKeysOrTick(uint8_t mask, uint32_t tick) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return Quitting() || TickCount() != tick || KeyMask() != mask; });
    return !Quitting();
}

}  // namespace krast
