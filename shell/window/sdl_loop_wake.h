// The wake-up other threads send the window's loop when they have something for it (a frame, a title
// note, a quit), as an event of SDL's queue, where the loop sleeps.
#pragma once

#include <SDL.h>

#include <atomic>

namespace krast {

class LoopWake {
  public:
    // Window thread, after SDL_Init and before any other thread may call Wake. Without an event type
    // of its own (SDL has none left) Wake does nothing and the loop looks after every tick.
    void Register() { event_ = SDL_RegisterEvents(1); }
    bool Registered() const { return event_ != kNone; }

    // Any thread: the loop looks at once. At most one wake-up waits in the queue at a time.
    void Wake() {
        if (event_ == kNone || pending_.exchange(true)) return;
        SDL_Event event{};
        event.type = event_;
        if (SDL_PushEvent(&event) != 1) pending_ = false;
    }

    // Whether `event` is a wake-up (it may be taken already).
    bool IsWakeUp(const SDL_Event& event) const { return event.type == event_; }

    // Window thread: whether `event` is a wake-up; once taken, the next Wake sends another.
    bool Take(const SDL_Event& event) {
        if (event.type != event_) return false;
        pending_ = false;
        return true;
    }

  private:
    static constexpr Uint32 kNone = static_cast<Uint32>(-1);  // SDL_RegisterEvents' failure
    Uint32 event_ = kNone;  // set before the other threads start, only read after
    std::atomic<bool> pending_{false};
};

}  // namespace krast
