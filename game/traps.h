// Hidden traps springing under the hero.
#pragma once

#include "game/game.h"

namespace krast {

// Springs the first trap of the list on the hero's cell; returns 1 when a pit ends the floor.
int SpringTrap(Game& game);

}  // namespace krast
