// The timeline of a demo being watched, over the top of the picture: where the demo is and how long it
// is, paused or at what speed, and a bar to click or drag to any read. Shown while the player moves the
// pointer or uses its keys, and while paused; never once the keyboard has taken over.
#pragma once

#include <chrono>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "demo/theatre.h"
#include "screen/message_language.h"
#include "shell/window/overlay/canvas.h"

namespace krast {

// What the bar tells of the demo watched.
struct TimelineShown {
    uint64_t position = 0, length = 0;          // in reads
    std::optional<uint64_t> ticks, totalTicks;  // game time, when the demo's map is known
    bool paused = false;
    ReplaySpeed speed = ReplaySpeed::Normal;
    const FloorMark* floor = nullptr;  // the floor under the pointer, while dragging
};

// The words on the bar: "Paused  1:23 / 54:16  (1,234 / 60,000 reads)  1x   , .: step  T: take over" (the
// reads alone where the time is not known), or shorter ones down to "1:23/54:16" when that does not fit
// in `fitWidth` pixels. While dragging, the floor under the pointer comes first ("Floor 3, game 2").
std::string TimelineText(const TimelineShown& shown, MessageLanguage language, int fitWidth = INT_MAX);

// Window thread only. Coordinates are the window's logical pixels in the room below the menu bar
// (top, width, height), as the boxes over the picture are drawn.
class TimelineBar {
  public:
    using Clock = std::chrono::steady_clock;

    // The demo watched whose timeline is shown (none: the bar never shows).
    void Attach(Theatre* theatre) {
        theatre_ = theatre;
        timeline_ = theatre ? &theatre->Timeline() : nullptr;
    }

    // A command of the timeline (a key, the menu), while a demo is watched; false when it is not one now
    // (Theatre::Command: the key is the game's).
    bool Press(TimelineCommand command, Clock::time_point now);
    // The pointer: shows the bar; a press on its track seeks there, and dragging seeks on. True when the
    // press was the bar's.
    void PointerMoved(int x, int y, int top, int width, int height, Clock::time_point now);
    bool PointerDown(int x, int y, int top, int width, int height, Clock::time_point now);
    void PointerUp() { dragging_ = false; }

    bool Visible(Clock::time_point now) const;
    // When the bar hides on its own, if it is shown.
    std::optional<Clock::time_point> HidesAt(Clock::time_point now) const;
    void Draw(const ScaledPainter& painter, int top, int width, int height, MessageLanguage language) const;
    // The rows at the picture's top the bar covers when it is drawn (what else is drawn there goes below).
    static int RowsCovered();

    // A demo is watched: the timeline's keys and Take over act.
    bool Watching() const { return theatre_ && theatre_->State() != WatchState::None; }

  private:
    void SeekToPointer(int x, int width);
    TimelineShown Shown(const DemoMap* map) const;

    Theatre* theatre_ = nullptr;
    const DemoTimeline* timeline_ = nullptr;  // theatre_'s
    Clock::time_point shownUntil_{};
    bool dragging_ = false;
};

}  // namespace krast
