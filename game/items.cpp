// Using the carried items.
#include "game/items.h"

#include "game/combat.h"
#include "game/game_calls.h"
#include "game/play_screen.h"

namespace krast {

namespace {

// Applies the carried items to the game state. UseSelectedItem spends one from the inventory, runs
// the matching effect, then waits a frame and redraws. Food and healing items only change the
// player's values, the revealing potion writes to terrainMap, and the missile flies through
// objectMap, drawing a frame per cell and striking at most one monster.
constexpr int kMissileReach = 4;
constexpr int kMissileDamage = 30;

void AddCapped(int16_t& value, int amount, int16_t limit) {
    // The sum is narrowed to 16 bits before the cap, so value plus amount must fit. With 250 + 100
    // and a limit of 300 the result is 300.
    value = static_cast<int16_t>(value + amount);
    if (value > limit) value = limit;
}

// The missile strikes the first live monster at (x, y); returns whether there was one. A kill here plays
// its sound before the map changes, the other way round from KillMonster: kept apart so the order stays.
bool MissileHitsMonster(Game& game, int x, int y) {
    GameState& s = game.state;
    const int slot = FindLiveMonster(s, x, y);
    if (slot < 0) return false;
    s.monsterIndex = static_cast<int16_t>(slot);
    const int16_t type = s.monsterType[slot];
    FlashMonsterCell(game, x, y, type);
    // Defense plays no part: a monster of type 3 starts with 32 and is left with 2, so it takes a
    // second missile.
    s.monsterHp[slot] = static_cast<int16_t>(s.monsterHp[slot] - kMissileDamage);
    if (s.monsterHp[slot] <= 0) {
        PlaySound(game, 9);
        s.objectMap[x][y] = Empty;
        if (type == kBossType) s.terrainMap[x][y] = Key;
        s.exp = static_cast<int16_t>(s.exp + monsterExp[type]);
        if (s.exp >= s.nextExp) LevelUp(s);
    } else {
        PlaySound(game, 0);
    }
    return true;
}

}  // namespace

void UseSelectedItem(Game& game) {
    GameState& s = game.state;
    int16_t& count = s.inventory[s.selectedItem];
    // An empty slot costs no frame and no redraw.
    if (count <= 0) return;
    --count;
    switch (s.selectedItem) {
        case 0:
            UseRation(game);
            break;
        case 1:
            FireMissile(game);
            break;
        case 2:
            UseHerb(game);
            break;
        case 3:
            UseAntidote(game);
            break;
        case 4:
            UseRevealingPotion(game);
            break;
    }
    WaitFrame(game);
    DrawPlayScreen(game);
}

void UseRation(Game& game) {
    PlaySound(game, 10);
    AddCapped(game.state.food, 100, game.state.maxFood);
}

void UseHerb(Game& game) {
    GameState& s = game.state;
    PlaySound(game, 10);
    AddCapped(s.life, 100, s.maxLife);
    AddCapped(s.food, 20, s.maxFood);
}

void UseAntidote(Game& game) {
    GameState& s = game.state;
    PlaySound(game, 10);
    s.poisoned = 0;
    AddCapped(s.food, 20, s.maxFood);
}

void UseRevealingPotion(Game& game) {
    GameState& s = game.state;
    PlaySound(game, 10);
    s.revealed = 1;
    for (int i = 0; i <= s.trapLast; ++i) s.terrainMap[s.trapX[i]][s.trapY[i]] = RevealedTrap;
    if (s.hasUpStair == 1) {
        s.terrainMap[s.upStairX - 1][s.upStairY] = RevealedTrap;
        s.terrainMap[s.upStairX + 1][s.upStairY] = RevealedTrap;
    }
}

void FireMissile(Game& game) {
    GameState& s = game.state;
    PlaySound(game, 4);
    const int dx = kDirectionStep[s.playerDir & 3][0], dy = kDirectionStep[s.playerDir & 3][1];
    int x = s.playerX, y = s.playerY;
    bool flewFullReach = true;
    for (int pass = 0; pass < kMissileReach; ++pass) {
        // Wipes the missile from the cell it is leaving. On the first pass that is the player's
        // own cell, so the hero is put back on the next line.
        s.objectMap[x][y] = Empty;
        s.objectMap[s.playerX][s.playerY] = HeroObject(s.playerDir);
        x += dx;
        y += dy;
        const int16_t object = s.objectMap[x][y];
        if (object >= MonsterBase && object < PlayerBase && MissileHitsMonster(game, x, y)) {
            flewFullReach = false;
            break;
        }
        if (object != Empty) {
            flewFullReach = false;
            break;
        }
        s.objectMap[x][y] = SmallMissile;
        DrawPlayScreen(game);
        WaitFrame(game);
    }
    // A missile that is stopped was already wiped at the top of its last pass. After four free
    // cells the final stamp is still there: facing right from x 10 it marks 11 to 14, and 14 is
    // cleared here.
    if (flewFullReach) s.objectMap[x][y] = Empty;
    StampMonsters(s);
}

}  // namespace krast
