// What the window thread and the game thread share: tick count, key flags and the quit request.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

namespace krast {

// The window side writes, the game side reads and blocks; every change wakes the blocked waits.
class HostSignals {
  public:
    using Clock = std::chrono::steady_clock;

    // Window side. From StartClock on, tick n falls at start + n * length and the count is read off the
    // clock: the waits below sleep until the next tick, and no thread counts ticks. Before it, Tick
    // counts them (tests).
    void StartClock(Clock::time_point start, Clock::duration length);
    void Tick();
    void SetKey(int index, bool down);  // index as in the key mask: 0 Left ... 7 Shift
    void ReleaseAllKeys();              // focus lost: no key stays held
    void RequestQuit();
    // The game thread has something to look at (a request, a menu command): a rest ends.
    void Nudge();

    // Game side (any thread).
    uint32_t TickCount() const {
        if (!clocked_.load(std::memory_order_acquire)) return tickCount_.load(std::memory_order_acquire);
        return static_cast<uint32_t>((Clock::now() - clockStart_) / tickLength_);
    }
    uint8_t KeyMask() const { return keyMask_.load(std::memory_order_acquire); }
    bool Quitting() const { return quit_.load(std::memory_order_acquire); }
    uint64_t Nudges() const { return nudges_.load(std::memory_order_acquire); }

    // Blocks until the tick count differs from `tick`, or, when `nudges` is given, a Nudge after Nudges()
    // gave it; false when the program quits instead.
    bool WaitTickAfter(uint32_t tick, std::optional<uint64_t> nudges = std::nullopt);
    // Blocks until the key mask differs from `mask` or the tick count from `tick` (or a nudge, as above);
    // false on quit.
    bool WaitKeysOrTick(uint8_t mask, uint32_t tick, std::optional<uint64_t> nudges = std::nullopt);
    // Blocks until the key mask differs from `mask`, a Nudge, or the tick count reaches `untilTick`;
    // false on quit.
    bool RestUntil(uint8_t mask, uint32_t untilTick);

    // Called, under the lock, each time one of the waits above goes to sleep: a test knows a call has
    // reached its wait. Set while no thread waits.
    void OnSleep(std::function<void()> observer) { onSleep_ = std::move(observer); }

  private:
    template <typename Change>
    void ChangeAndWake(Change change);
    template <typename Done>
    void WaitUntil(std::unique_lock<std::mutex>& lock, uint32_t tick, Done done);

    std::atomic<uint32_t> tickCount_{0};
    std::atomic<uint8_t> keyMask_{0};
    std::atomic<bool> quit_{false};
    std::atomic<uint64_t> nudges_{0};
    std::atomic<bool> clocked_{false};
    Clock::time_point clockStart_;  // set before clocked_, then never again
    Clock::duration tickLength_{1};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> onSleep_;
};

}  // namespace krast
