// The monsters' turn: wandering, chasing, striking and shooting.
#pragma once

#include "game/game.h"

namespace krast {

// Every live monster acts once, in slot order.
void MonstersTurn(Game& game);
// The missile of the monster in slot monsterIndex, flying along (stepDx, stepDy).
void MonsterShoot(Game& game);

}  // namespace krast
