// One pass of the player's turn: read a key, act or step, then the upkeep and the monsters' turn.
#pragma once

#include "game/game.h"

namespace krast {

// Returns true when the floor has ended (a stairway was taken or a pit trap sprang).
bool PlayerTurn(Game& game);
// Puts the hero back on the cell it stepped from and redraws.
void StepBack(Game& game);
// Raises lowered spikes and lowers raised ones; a spike cell holding anything else is left alone.
void ToggleSpikes(GameState& s);

}  // namespace krast
