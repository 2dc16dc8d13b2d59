// What the window says over the title when a game is kept to continue.
#include "shell/window/overlay/continue_note.h"

#include <algorithm>

#include "base/system.h"
#include "shell/window/overlay/desktop_style.h"
#include "shell/window/overlay/dialog_box.h"

namespace krast {

namespace {

constexpr int kBoxHeight = 26;
constexpr int kMarginAround = 4;
// The box's top below the picture's: between the title's name and its credits, where the title shows only
// its wall, so that none of the title's words is covered.
constexpr int kBoxTop = 108;

// Keys no game key and no window command uses by default, in the order they are offered.
constexpr std::string_view kContinueKeys[] = {"F3", "F2", "F4", "F7", "F8", "F9"};

bool Bound(const KeyBindings& bindings, std::string_view key) {
    for (const auto& keys : bindings.keys)
        if (keys[0] == key || keys[1] == key) return true;
    return false;
}

std::string Stamp(std::time_t when) {
    const std::tm local = LocalTime(when);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M", &local);
    return stamp;
}

}  // namespace

std::string_view ContinueKeyFor(const KeyBindings& bindings) {
    for (std::string_view key : kContinueKeys)
        if (!Bound(bindings, key)) return key;
    return "";
}

std::array<std::string, 2> ContinueNoteLines(const KeptGameNote& note, std::string_view key,
                                             MessageLanguage language) {
    const bool english = language == MessageLanguage::English;
    const bool deeper = note.floor && note.deepest && *note.deepest > *note.floor;
    // Appended piece by piece: GCC 12 at -O3 warns wrongly (-Wrestrict) of "words" + std::to_string(n).
    std::string first = english ? "Your game is kept: " : "続きのゲーム: ";
    if (note.floor) {
        first += english ? "floor " : "B";
        first += std::to_string(*note.floor);
        first += english ? ", " : "F ";
    }
    if (deeper) {
        first += english ? "deepest " : "(最下 B";
        first += std::to_string(*note.deepest);
        first += english ? ", " : "F) ";
    }
    first += Stamp(note.when);
    const std::string how = english ? "File > Continue plays on from there" : "ファイル→続きから で再開";
    std::string second(key);
    if (!key.empty()) second += english ? " or " : " か ";
    second += how;
    return {first, second};
}

void DrawContinueNote(const ScaledPainter& painter, int top, int width, int height,
                      const std::array<std::string, 2>& lines) {
    const int w =
        std::min(width - 2 * kMarginAround, std::max(TextWidth(lines[0]), TextWidth(lines[1])) + 12);
    const int x = (width - w) / 2, y = top + std::min(kBoxTop, std::max(0, height - kBoxHeight));
    desktop::RaisedBox(painter, x, y, w, kBoxHeight);
    DrawTextLine(painter, x + 6, y + 4, lines[0], desktop::kText);
    DrawTextLine(painter, x + 6, y + 14, lines[1], desktop::kText);
}

}  // namespace krast
