// The hero's melee attack, a monster's death, levelling, the bomb monster's blast, and harm to the hero.
#pragma once

#include "game/game.h"

namespace krast {

// Strikes the cell in front of the hero; the level test runs whatever was hit.
void PlayerAttack(Game& game);
// Removes the slain monster in slot monsterIndex from the map and awards its experience.
void KillMonster(Game& game);
void LevelUp(GameState& s);
// Destroys an item tile at (targetX, targetY).
void BlastItem(GameState& s);
// Kills the first live monster at (targetX, targetY) with a flash.
void BlastVictim(Game& game);
// Takes incomingDamage (at least 1) from life, then flashes the hero.
void DamagePlayer(Game& game);
// The hurt sound and a white flash on the hero's cell.
void HurtFlash(Game& game);

// The flash pair shown when a monster is hit: white, then the monster again, each a wait and a redraw.
void FlashMonsterCell(Game& game, int x, int y, int16_t type);
// The first live monster slot standing on (x, y), or -1.
int FindLiveMonster(const GameState& s, int x, int y);

}  // namespace krast
