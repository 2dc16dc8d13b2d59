// What the window says over the title when a game is kept to continue: when it was played, on which
// floor, and the key that continues it (one the game does not use and the player has not bound).
#pragma once

#include <array>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "screen/message_language.h"
#include "shell/window/key_bindings.h"
#include "shell/window/overlay/canvas.h"

namespace krast {

struct KeptGameNote {
    std::time_t when = 0;        // played last
    std::optional<int> floor;    // the floor it was left on, when known
    std::optional<int> deepest;  // the deepest floor it reached, when known
};

// The key that continues from the title: the first of F3, F2, F4, F7, F8, F9 that holds no game key in
// `bindings` ("" when the player has bound them all; the menu still continues).
std::string_view ContinueKeyFor(const KeyBindings& bindings);

// The note's two lines in `language`.
std::array<std::string, 2> ContinueNoteLines(const KeptGameNote& note, std::string_view key,
                                             MessageLanguage language);

// The note in a box over the title's plain wall between its name and its credits, in the room (top,
// width, height).
void DrawContinueNote(const ScaledPainter& painter, int top, int width, int height,
                      const std::array<std::string, 2>& lines);

}  // namespace krast
