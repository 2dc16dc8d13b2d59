// The hero's melee attack, a monster's death, levelling, the bomb monster's blast, and harm to the hero.
#include "game/combat.h"

#include "game/game_calls.h"
#include "game/play_screen.h"

namespace krast {

namespace {

// Shows one frame of an animation: the cell gets `object`, then a wait and a redraw.
void ShowCellFrame(Game& game, int x, int y, int16_t object) {
    game.state.objectMap[x][y] = object;
    WaitFrame(game);
    DrawPlayScreen(game);
}

void Blast(Game& game) {
    GameState& s = game.state;
    // The caller must have set monsterIndex to the bomb's slot.
    const int bomb = s.monsterIndex;
    PlaySoundWait(game, 9);
    ShowKanaMessage(game, MessageRole::Blast);
    s.monsterHp[bomb] = 0;
    s.objectMap[s.monsterX[bomb]][s.monsterY[bomb]] = Empty;
    HurtFlash(game);
    s.stepCounter = 0;
    // The loss does not depend on the bomb's strength: a hero with 40 life is left with 1, and a
    // second blast takes that to 0.
    if (s.life > 1) {
        s.life = 1;
    } else if (s.life == 1) {
        s.life = 0;
    }
    const int x = s.monsterX[bomb], y = s.monsterY[bomb];
    const int neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    // BlastItem and BlastVictim take their cell from targetX and targetY, so both are set anew for
    // each neighbour.
    for (const auto& n : neighbours) {
        s.targetX = static_cast<int16_t>(n[0]);
        s.targetY = static_cast<int16_t>(n[1]);
        BlastItem(s);
        BlastVictim(game);
    }
}

}  // namespace

int FindLiveMonster(const GameState& s, int x, int y) {
    for (int i = 0; i <= s.monsterLast; ++i) {
        // Dead monsters keep their slot and position, so without the life test a slain one could
        // still be found on its old cell.
        if (s.monsterHp[i] > 0 && s.monsterX[i] == x && s.monsterY[i] == y) return i;
    }
    return -1;
}

void FlashMonsterCell(Game& game, int x, int y, int16_t type) {
    ShowCellFrame(game, x, y, Flash);
    ShowCellFrame(game, x, y, static_cast<int16_t>(MonsterBase + type));
}

void PlayerAttack(Game& game) {
    GameState& s = game.state;
    const int x = s.playerX + kDirectionStep[s.playerDir & 3][0];
    const int y = s.playerY + kDirectionStep[s.playerDir & 3][1];
    for (int i = 0; i <= s.trapLast; ++i) {
        if (s.trapX[i] == x && s.trapY[i] == y) s.terrainMap[x][y] = RevealedTrap;
    }
    const int slot = FindLiveMonster(s, x, y);
    if (slot >= 0) {
        // KillMonster and Blast find their monster through this index, so it must be set before
        // either runs.
        s.monsterIndex = static_cast<int16_t>(slot);
        const int16_t type = s.monsterType[slot];
        s.damage = static_cast<int16_t>(s.attack - monsterDefense[type]);
        if (s.damage <= 0) s.damage = 1;
        FlashMonsterCell(game, x, y, type);
        s.monsterHp[slot] = static_cast<int16_t>(s.monsterHp[slot] - s.attack);
        if (s.monsterHp[slot] <= 0) {
            KillMonster(game);
        } else {
            PlaySound(game, 0);
        }
        // The order of the tests matters: a random number is drawn only for a bomb monster at or
        // below this strike's damage. Drawing it for others would shift all later random results
        // and change how a recorded game plays out. Five of the ten remainders set off the blast.
        if (s.monsterHp[slot] <= s.damage && type == kBombType && s.random.NextRandom() % 10 < 5) Blast(game);
    }
    // One level at most per strike. With 45 experience and a threshold of 10, three strikes raise
    // it to 20, 40 and 80.
    if (s.exp >= s.nextExp) LevelUp(s);
}

// Leaves monsterHp alone: PlayerAttack has already brought it to zero or below.
void KillMonster(Game& game) {
    GameState& s = game.state;
    const int slot = s.monsterIndex;
    const int x = s.monsterX[slot], y = s.monsterY[slot];
    s.objectMap[x][y] = Empty;
    if (s.monsterType[slot] == kBossType) s.terrainMap[x][y] = Key;
    s.exp = static_cast<int16_t>(s.exp + monsterExp[s.monsterType[slot]]);
    PlaySound(game, 9);
}

void LevelUp(GameState& s) {
    // Only the maximum rises; the current life stays as it is.
    s.maxLife = static_cast<int16_t>(s.maxLife + 10);
    s.nextExp = static_cast<int16_t>(s.nextExp * 2);
    s.attack = static_cast<int16_t>(s.attack + 1);
    s.defense = static_cast<int16_t>(s.defense + 1);
}

void BlastItem(GameState& s) {
    int16_t& terrain = s.terrainMap[s.targetX][s.targetY];
    if (IsItemTerrain(terrain)) terrain = Ground;
}

void BlastVictim(Game& game) {
    GameState& s = game.state;
    const int victim = FindLiveMonster(s, s.targetX, s.targetY);
    if (victim < 0) return;
    FlashMonsterCell(game, s.targetX, s.targetY, s.monsterType[victim]);
    // FlashMonsterCell ends by putting the monster back, so the cell has to be emptied afterwards.
    // The victim earns the hero no experience, and a bomb killed here does not blast in turn.
    ShowCellFrame(game, s.targetX, s.targetY, Empty);
    s.monsterHp[victim] = 0;
}

void DamagePlayer(Game& game) {
    GameState& s = game.state;
    if (s.incomingDamage <= 0) s.incomingDamage = 1;
    s.life = static_cast<int16_t>(s.life - s.incomingDamage);
    // Life 3 less 5 damage ends at 0, not -2.
    if (s.life < 0) s.life = 0;
    HurtFlash(game);
}

void HurtFlash(Game& game) {
    GameState& s = game.state;
    PlaySound(game, 6);
    ShowCellFrame(game, s.playerX, s.playerY, Flash);
    // Puts the hero back, facing as before, over the flash.
    ShowCellFrame(game, s.playerX, s.playerY, HeroObject(s.playerDir));
}

}  // namespace krast
