// The play screen: the 9 by 9 view, the minimap, the status lines and the item bar.
#pragma once

#include "game/game.h"

namespace krast {

// The parts that never change during a floor; wipes the previous floor's minimap.
void DrawFloorFrame(Game& game);

// The minimap: one pixel per cell, its top left at (176, 16).
constexpr int kMinimapLeft = 176, kMinimapTop = 16;
void FillMinimapCell(Screen& screen, int x, int y, int16_t colour);
// Redraws everything that changes, without waiting.
void DrawPlayScreenPicture(Game& game);
// Redraws everything that changes, then waits one tick.
void DrawPlayScreen(Game& game);

}  // namespace krast
