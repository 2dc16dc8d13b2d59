// Using the carried items.
#pragma once

#include "game/game.h"

namespace krast {

// Spends one of the chosen item and applies it, then redraws; does nothing when none is carried.
void UseSelectedItem(Game& game);
void UseRation(Game& game);
void FireMissile(Game& game);
void UseHerb(Game& game);
void UseAntidote(Game& game);
void UseRevealingPotion(Game& game);

}  // namespace krast
