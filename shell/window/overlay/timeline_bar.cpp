// The timeline of a demo being watched, over the top of the picture.
#include "shell/window/overlay/timeline_bar.h"

#include <algorithm>
#include <iterator>

#include "shell/window/overlay/desktop_style.h"
#include "shell/window/overlay/dialog_box.h"
#include "shell/window/overlay/replay_progress.h"

namespace krast {

namespace {

constexpr int kBoxHeight = 26;
constexpr int kMarginAround = 4;
constexpr auto kShownAfterUse = std::chrono::seconds(3);

struct BarGeometry {
    int boxX, boxY, boxW;
    int trackX, trackY, trackW, trackH;
};

BarGeometry GeometryIn(int top, int width, int height) {
    BarGeometry g{};
    g.boxX = kMarginAround;
    g.boxW = width - 2 * kMarginAround;
    // At the top of the picture: its bottom lines are the status a viewer reads (life, food, experience,
    // the items), which a paused demo must never hide.
    g.boxY = top + std::min(kMarginAround, std::max(0, height - kBoxHeight));
    g.trackX = g.boxX + 5;
    g.trackY = g.boxY + 15;
    g.trackW = g.boxW - 10;
    g.trackH = 7;
    return g;
}

std::string SpeedText(ReplaySpeed speed, MessageLanguage language) {
    const bool english = language == MessageLanguage::English;
    switch (speed) {
        case ReplaySpeed::Half:
            return english ? "1/2x" : "1/2倍";
        case ReplaySpeed::Normal:
            return english ? "1x" : "1倍";
        case ReplaySpeed::Twice:
            return english ? "2x" : "2倍";
        case ReplaySpeed::FourTimes:
            return english ? "4x" : "4倍";
        case ReplaySpeed::EightTimes:
            return english ? "8x" : "8倍";
        case ReplaySpeed::Fastest:
            return english ? "max" : "最速";
    }
    return "";
}

}  // namespace

std::string TimelineText(uint64_t position, uint64_t length, bool paused, ReplaySpeed speed,
                         MessageLanguage language, int fitWidth) {
    const uint64_t percent = length == 0 ? 0 : std::min(position, length) * 100 / length;
    const std::string where = NumberWithCommas(std::min(position, length)) + " / " + NumberWithCommas(length);
    const std::string shortWhere =
        NumberWithCommas(std::min(position, length)) + "/" + NumberWithCommas(length);
    const bool english = language == MessageLanguage::English;
    const std::string pausedWord = paused ? (english ? "Paused  " : "一時停止 ") : "";
    const std::string speedText = SpeedText(speed, language);
    // Longest first; the first that fits is said (a demo of any length, any window).
    const std::string candidates[] = {
        english ? pausedWord + where + " reads (" + std::to_string(percent) + "%)  Speed " + speedText +
                      (paused ? "   , .: step  T: take over" : "   Space: pause  T: take over")
                : pausedWord + where + " (" + std::to_string(percent) + "%) 速さ " + speedText +
                      (paused ? "  T: ここから操作" : "  Space: 一時停止  T: ここから操作"),
        english ? pausedWord + where + " reads (" + std::to_string(percent) + "%)  Speed " + speedText +
                      "  T: take over"
                : pausedWord + where + " (" + std::to_string(percent) + "%) 速さ " + speedText,
        pausedWord + shortWhere + " " + speedText,
        shortWhere,
    };
    for (const std::string& text : candidates)
        if (TextWidth(text) <= fitWidth) return text;
    return candidates[std::size(candidates) - 1];
}

bool TimelineBar::Press(TimelineCommand command, Clock::time_point now) {
    if (!theatre_ || !theatre_->Command(command)) return false;  // also kept for a watch about to begin
    shownUntil_ = now + kShownAfterUse;
    return true;
}

void TimelineBar::SeekToPointer(int x, int width) {
    const BarGeometry g = GeometryIn(0, width, kBoxHeight + kMarginAround);
    const int inside = std::clamp(x - (g.trackX + 2), 0, std::max(0, g.trackW - 4));
    const uint64_t length = timeline_->Length();
    theatre_->Timeline().SeekTo(length * static_cast<uint64_t>(inside) /
                                static_cast<uint64_t>(std::max(1, g.trackW - 4)));
}

void TimelineBar::PointerMoved(int x, int, int, int width, int, Clock::time_point now) {
    if (!Watching()) return;
    shownUntil_ = now + kShownAfterUse;
    if (dragging_) SeekToPointer(x, width);
}

bool TimelineBar::PointerDown(int x, int y, int top, int width, int height, Clock::time_point now) {
    if (!Visible(now)) return false;
    const BarGeometry g = GeometryIn(top, width, height);
    if (x < g.boxX || x >= g.boxX + g.boxW || y < g.boxY || y >= g.boxY + kBoxHeight) return false;
    shownUntil_ = now + kShownAfterUse;
    if (y >= g.trackY - 2) {  // the track, and a little above it
        dragging_ = true;
        SeekToPointer(x, width);
    }
    return true;
}

bool TimelineBar::Visible(Clock::time_point now) const {
    return Watching() && (timeline_->Paused() || dragging_ || now < shownUntil_);
}

std::optional<TimelineBar::Clock::time_point> TimelineBar::HidesAt(Clock::time_point now) const {
    if (!Visible(now) || timeline_->Paused() || dragging_) return std::nullopt;
    return shownUntil_;
}

void TimelineBar::Draw(const ScaledPainter& painter, int top, int width, int height,
                       MessageLanguage language) const {
    if (!Watching()) return;
    const uint64_t length = timeline_->Length();
    const uint64_t position = timeline_->SeekTarget().value_or(timeline_->Position());
    const BarGeometry g = GeometryIn(top, width, height);
    desktop::RaisedBox(painter, g.boxX, g.boxY, g.boxW, kBoxHeight);
    DrawTextLine(
        painter, g.boxX + 5, g.boxY + 4,
        TimelineText(position, length, timeline_->Paused(), timeline_->Speed(), language, g.boxW - 10),
        desktop::kText);
    desktop::SunkenField(painter, g.trackX, g.trackY, g.trackW, g.trackH, desktop::kLight);
    const uint64_t whole = std::max<uint64_t>(length, 1);
    const int filled =
        static_cast<int>(static_cast<uint64_t>(g.trackW - 4) * std::min(position, whole) / whole);
    painter.Fill(g.trackX + 2, g.trackY + 2, filled, g.trackH - 4, desktop::kHighlight);
}

}  // namespace krast
