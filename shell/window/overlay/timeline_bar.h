// The timeline of a demo being watched, over the bottom of the picture: where the demo is and how long it
// is, paused or at what speed, and a bar to click or drag to any read. Shown while the player moves the
// pointer or uses its keys, and while paused; never once the keyboard has taken over.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "demo/demo_timeline.h"
#include "screen/message_language.h"
#include "shell/window/overlay/canvas.h"

namespace krast {

// What the timeline's keys do.
enum class TimelineKey {
    PauseResume,
    Back,
    Forward,
    Start,
    End,
    StepBack,
    StepForward,
    Slower,
    Faster,
    TakeOver
};

// The words on the bar: "Paused  1,234 / 5,678 reads (21%)  Speed 1x   Space: pause  T: take over".
std::string TimelineText(uint64_t position, uint64_t length, bool paused, ReplaySpeed speed,
                         MessageLanguage language);

// Window thread only. Coordinates are the window's logical pixels in the room below the menu bar
// (top, width, height), as the boxes over the picture are drawn.
class TimelineBar {
  public:
    using Clock = std::chrono::steady_clock;

    // The timeline shown (none: the bar never shows).
    void Attach(DemoTimeline* timeline) { timeline_ = timeline; }

    // A key of the timeline, while a demo is watched; false when none is (the key is the game's).
    bool Press(TimelineKey key, Clock::time_point now);
    // The pointer: shows the bar; a press on its track seeks there, and dragging seeks on. True when the
    // press was the bar's.
    void PointerMoved(int x, int y, int top, int width, int height, Clock::time_point now);
    bool PointerDown(int x, int y, int top, int width, int height, Clock::time_point now);
    void PointerUp() { dragging_ = false; }

    bool Visible(Clock::time_point now) const;
    // When the bar hides on its own, if it is shown.
    std::optional<Clock::time_point> HidesAt(Clock::time_point now) const;
    void Draw(const ScaledPainter& painter, int top, int width, int height, MessageLanguage language) const;

    // A demo is watched: the timeline's keys and Take over act.
    bool Watching() const { return timeline_ && timeline_->Active(); }

  private:
    void SeekToPointer(int x, int width);

    DemoTimeline* timeline_ = nullptr;
    Clock::time_point shownUntil_{};
    bool dragging_ = false;
};

}  // namespace krast
