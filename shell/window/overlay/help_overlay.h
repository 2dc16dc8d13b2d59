// The help on F1: the game's keys as bound, the window's keys and the pad's, over the picture.
#pragma once

#include "screen/message_language.h"
#include "shell/window/key_bindings.h"
#include "shell/window/overlay/canvas.h"

namespace krast {

// Draws the help box centred in the room below the menu bar (logical pixels, see WindowOverlay).
void DrawHelp(const ScaledPainter& painter, int top, int width, int height, const KeyBindings& keys,
              MessageLanguage language);

}  // namespace krast
