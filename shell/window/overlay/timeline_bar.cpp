// The timeline of a demo being watched, over the top of the picture.
#include "shell/window/overlay/timeline_bar.h"

#include <algorithm>
#include <iterator>

#include "shell/window/overlay/desktop_style.h"
#include "shell/window/overlay/dialog_box.h"
#include "shell/window/overlay/replay_progress.h"

namespace krast {

namespace {

// Draws a strip across the top of the picture showing how far a watched demo has played, and turns
// presses and drags on its track into seeks. Drawing, hit testing and seeking take their
// rectangles from one helper, so what is drawn is what can be pressed. Position, length, pause and
// speed are read from the theatre's timeline at each use; the bar itself keeps only a hide
// deadline and a dragging flag. Pointer movement and accepted commands push the deadline on, and a
// press counts only while the bar is visible.
constexpr int kBoxHeight = 26;
constexpr int kMarginAround = 4;
constexpr auto kShownAfterUse = std::chrono::seconds(3);

struct BarGeometry {
    int boxX, boxY, boxW;
    int trackX, trackY, trackW, trackH;
};

// Only boxY depends on `top` and `height`. A width of 640 gives a box from 4, 632 wide, and a
// track from 9, 622 wide. In a picture lower than 30 rows the upper margin shrinks: 2 rows at
// height 28, none at 26 or less.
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
    // Reached only by a value that no case names; with no default label, compilers can warn of a
    // speed left out.
    return "";
}

}  // namespace

std::string TimelineText(const TimelineShown& shown, MessageLanguage language, int fitWidth) {
    const bool english = language == MessageLanguage::English;
    const uint64_t done = std::min(shown.position, shown.length);
    const std::string reads = NumberWithCommas(done) + " / " + NumberWithCommas(shown.length);
    const std::string shortReads = NumberWithCommas(done) + "/" + NumberWithCommas(shown.length);
    const std::string readsWord = reads + (english ? " reads" : "");
    // Both times are needed. Without them the reads take the clock's place and the aside stays
    // empty, so the reads are not said twice.
    const bool timed = shown.ticks && shown.totalTicks;
    const std::string time =
        timed ? GameClock(*shown.ticks) + " / " + GameClock(*shown.totalTicks) : readsWord;
    const std::string shortTime =
        timed ? GameClock(*shown.ticks) + "/" + GameClock(*shown.totalTicks) : shortReads;
    const std::string readsAside = timed ? "  (" + readsWord + ")" : "";
    std::string lead = shown.paused ? (english ? "Paused  " : "一時停止 ") : "";
    // Stays empty unless a floor is given, so the two shortest forms do not mention a pause.
    std::string shortLead;
    if (shown.floor) {  // while dragging, where the pointer is matters more than the pause
        const std::string floorNo = std::to_string(shown.floor->floorNo),
                          game = std::to_string(shown.floor->game);
        lead =
            english ? "Floor " + floorNo + ", game " + game + "  " : "ゲーム" + game + " " + floorNo + "F  ";
        shortLead = english ? "F" + floorNo + " " : floorNo + "F ";
    }
    const std::string speed = (english ? "  Speed " : "  速さ ") + SpeedText(shown.speed, language);
    const std::string keys =
        shown.paused ? (english ? "   , .: step  T: take over" : "  T: ここから操作")
                     : (english ? "   Space: pause  T: take over" : "  Space: 一時停止  T: ここから操作");
    // Longest first; the first that fits is said (a demo of any length, any window).
    const std::string candidates[] = {
        lead + time + readsAside + speed + keys,
        lead + time + readsAside + speed,
        lead + time + speed,
        lead + time,
        shortLead + shortTime,
        shortTime,
    };
    for (const std::string& text : candidates)
        if (TextWidth(text) <= fitWidth) return text;
    // Returned even when it is wider than `fitWidth`, so the bar is never without words.
    return candidates[std::size(candidates) - 1];
}

TimelineShown TimelineBar::Shown(const DemoMap* map) const {
    TimelineShown shown;
    shown.length = timeline_->Length();
    // A seek target, when there is one, is shown in place of the position, so the bar follows the
    // pointer at once.
    shown.position = timeline_->SeekTarget().value_or(timeline_->Position());
    shown.paused = timeline_->Paused();
    shown.speed = timeline_->Speed();
    // A map whose reads differ in number from the demo's length is ignored, as its ticks and
    // floors would fall at the wrong reads; the times then stay unset.
    if (map && map->Reads() == shown.length) {
        shown.ticks = map->TicksAt(shown.position);
        shown.totalTicks = map->Ticks();
        if (dragging_) shown.floor = map->FloorAt(shown.position);
    }
    return shown;
}

bool TimelineBar::Press(TimelineCommand command, Clock::time_point now) {
    if (!theatre_ || !theatre_->Command(command)) return false;  // also kept for a watch about to begin
    shownUntil_ = now + kShownAfterUse;
    return true;
}

// Needs a theatre attached: its callers check that first. Only the horizontal geometry is used, so
// the top and height passed here do not matter.
void TimelineBar::SeekToPointer(int x, int width) {
    const BarGeometry g = GeometryIn(0, width, kBoxHeight + kMarginAround);
    // Counts from the first pixel inside the track's border. The inner max keeps the upper bound
    // from falling below the lower, which std::clamp does not allow.
    const int inside = std::clamp(x - (g.trackX + 2), 0, std::max(0, g.trackW - 4));
    const uint64_t length = timeline_->Length();
    // Multiplies before dividing to keep the fraction. At width 640 the inside is 618 pixels: x
    // 320 is pixel 309, which in 60,000 reads is read 30,000, and the last pixel gives the length
    // itself. The seek goes through the theatre because timeline_ is const.
    theatre_->Timeline().SeekTo(length * static_cast<uint64_t>(inside) /
                                static_cast<uint64_t>(std::max(1, g.trackW - 4)));
}

void TimelineBar::PointerMoved(int x, int, int, int width, int, Clock::time_point now) {
    if (!Watching()) return;
    shownUntil_ = now + kShownAfterUse;
    // The height of the pointer is not looked at, so a drag goes on when it leaves the bar, until
    // PointerUp.
    if (dragging_) SeekToPointer(x, width);
}

bool TimelineBar::PointerDown(int x, int y, int top, int width, int height, Clock::time_point now) {
    if (!Visible(now)) return false;
    const BarGeometry g = GeometryIn(top, width, height);
    if (x < g.boxX || x >= g.boxX + g.boxW || y < g.boxY || y >= g.boxY + kBoxHeight) return false;
    shownUntil_ = now + kShownAfterUse;
    // From row 13 of the box down, a press seeks and begins a drag; on the words above, it is
    // still the bar's but only keeps it shown.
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
    // Paused or dragged, the bar has no moment to hide at, whatever the deadline says.
    if (!Visible(now) || timeline_->Paused() || dragging_) return std::nullopt;
    return shownUntil_;
}

int TimelineBar::RowsCovered() {
    return kMarginAround + kBoxHeight;
}

// Checks only that a demo is watched, not the deadline: the caller asks Visible for that.
void TimelineBar::Draw(const ScaledPainter& painter, int top, int width, int height,
                       MessageLanguage language) const {
    if (!Watching()) return;
    // Held until the end of the call, since the floor in `shown` is a bare pointer got from the
    // map.
    const std::shared_ptr<const DemoMap> map = theatre_->Map();
    const TimelineShown shown = Shown(map.get());
    const BarGeometry g = GeometryIn(top, width, height);
    desktop::RaisedBox(painter, g.boxX, g.boxY, g.boxW, kBoxHeight);
    DrawTextLine(painter, g.boxX + 5, g.boxY + 4, TimelineText(shown, language, g.boxW - 10), desktop::kText);
    desktop::SunkenField(painter, g.trackX, g.trackY, g.trackW, g.trackH, desktop::kLight);
    // At least 1, so that a demo of no reads does not divide by zero in xOf.
    const uint64_t whole = std::max<uint64_t>(shown.length, 1);
    const auto xOf = [&](uint64_t read) {
        return g.trackX + 2 +
               static_cast<int>(static_cast<uint64_t>(g.trackW - 4) * std::min(read, whole) / whole);
    };
    painter.Fill(g.trackX + 2, g.trackY + 2, xOf(shown.position) - (g.trackX + 2), g.trackH - 4,
                 desktop::kHighlight);
    // Ticks are set only from a matching map, so this also keeps a null map from the loop below.
    if (!shown.ticks) return;
    // Where each floor begins, and taller where a game begins (over the track's edge).
    for (const FloorMark& floor : map->Floors()) {
        const int x = xOf(floor.read);
        if (floor.gameStart)
            painter.Fill(x, g.trackY - 2, 1, g.trackH + 2, desktop::kText);
        else
            painter.Fill(x, g.trackY + 2, 1, g.trackH - 4, desktop::kShadow);
    }
}

}  // namespace krast
