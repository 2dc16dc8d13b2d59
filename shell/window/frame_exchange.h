// Hands finished frames from the game thread to the window thread without tearing.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>

#include "screen/back_buffer.h"

namespace krast {

// The game thread copies each finished frame in; the window thread copies the latest one out.
// A frame submitted while the last one waits to be shown replaces it (requests merge).
class FrameExchange {
  public:
    // Before any Submit: called on the submitting thread after each frame is handed over, to wake the
    // thread that takes it.
    void SetOnSubmit(std::function<void()> onSubmit) { onSubmit_ = std::move(onSubmit); }

    void Submit(const BackBuffer& frame) {
        {
            std::lock_guard lock(mutex_);
            front_ = frame;
        }
        pending_.store(true, std::memory_order_release);
        if (onSubmit_) onSubmit_();
    }

    // Copies the latest frame into `out` if one was submitted since the last take.
    bool TakeIfPending(BackBuffer& out) {
        if (!pending_.exchange(false, std::memory_order_acq_rel)) return false;
        std::lock_guard lock(mutex_);
        out = front_;
        return true;
    }

  private:
    std::mutex mutex_;
    BackBuffer front_;
    std::atomic<bool> pending_{false};
    std::function<void()> onSubmit_;
};

}  // namespace krast
