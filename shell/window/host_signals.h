// What the window thread and the game thread share: tick count, key flags and the quit request.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace krast {

// The window side writes, the game side reads and blocks; every change wakes the blocked waits.
class HostSignals {
  public:
    // Window side.
    void Tick();
    void SetKey(int index, bool down);  // index as in the key mask: 0 Left ... 7 Shift
    void ReleaseAllKeys();              // focus lost: no key stays held
    void RequestQuit();

    // Game side (any thread).
    uint32_t TickCount() const { return tickCount_.load(std::memory_order_acquire); }
    uint8_t KeyMask() const { return keyMask_.load(std::memory_order_acquire); }
    bool Quitting() const { return quit_.load(std::memory_order_acquire); }

    // Blocks until the tick count differs from `tick`; false when the program quits instead.
    bool WaitTickAfter(uint32_t tick);
    // Blocks until the key mask differs from `mask` or the tick count from `tick`; false on quit.
    bool WaitKeysOrTick(uint8_t mask, uint32_t tick);

  private:
    template <typename Change>
    void ChangeAndWake(Change change);

    std::atomic<uint32_t> tickCount_{0};
    std::atomic<uint8_t> keyMask_{0};
    std::atomic<bool> quit_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
};

}  // namespace krast
