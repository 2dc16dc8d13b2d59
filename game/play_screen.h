// The play screen: the 9 by 9 view, the minimap, the status lines and the item bar.
#pragma once

#include "game/game.h"

namespace krast {

// The parts that never change during a floor; wipes the previous floor's minimap.
void DrawFloorFrame(Game& game);
// Redraws everything that changes, without waiting.
void DrawPlayScreenPicture(Game& game);
// Redraws everything that changes, then waits one tick.
void DrawPlayScreen(Game& game);

}  // namespace krast
