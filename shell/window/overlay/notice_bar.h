// A short notice over the top of the picture for a few seconds ("screenshot saved to ...", "no game to
// continue yet"), in the menu bar's look, so that it shows in fullscreen and whatever the caption says.
#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/window/overlay/canvas.h"

namespace krast {

// `text` cut into lines no wider than `width` logical pixels as the menu glyphs draw them: at the last
// space that fits, else (Japanese has none) at the last character that fits.
std::vector<std::string> WrapText(std::string_view text, int width);

// Posted from any thread; looked at and drawn on the window thread.
class NoticeBar {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kShownFor = std::chrono::seconds(4);
    static constexpr int kMostLines = 3;  // a longer notice is cut (the caption keeps it whole)

    // Any thread: `text` replaces the notice shown, from `now` for `shownFor`; "" takes it away.
    void Post(std::string text, Clock::time_point now, Clock::duration shownFor = kShownFor);

    // Window thread: a notice came or went since the last look (the window is to be drawn again).
    bool Changed(Clock::time_point now);
    bool Visible(Clock::time_point now) const;
    // When the notice shown goes, if one is.
    std::optional<Clock::time_point> HidesAt(Clock::time_point now) const;
    std::string Text() const;
    // In the room below the menu bar (top, width, height), in logical pixels, near its top.
    void Draw(const ScaledPainter& painter, int top, int width, int height, Clock::time_point now) const;

  private:
    mutable std::mutex mutex_;
    std::string text_;
    Clock::time_point until_{};
    bool posted_ = false;       // since the last look
    bool shownAtLook_ = false;  // visible at the last look
};

}  // namespace krast
