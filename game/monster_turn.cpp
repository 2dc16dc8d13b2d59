// The monsters' turn: wandering, chasing, striking and shooting.
#include "game/monster_turn.h"

#include "game/combat.h"
#include "game/game_calls.h"
#include "game/play_screen.h"

namespace krast {

namespace {

// Gives each live monster one action: MonsterActs picks a random step or one towards the hero,
// then shoots, strikes, moves, slides past an obstacle or stays. The acting slot, and for a shot
// the step, reach the helpers through monsterIndex, stepDx and stepDy, which must be set first.
// Positions are kept both in monsterX and monsterY and in objectMap, and the two must agree when
// an action ends.
constexpr int kChaseRange = 4;
constexpr int kShotReach = 5;
constexpr int16_t kPoisonerType = 2;
constexpr int16_t kStillType = 5;

bool IsHeroObject(int16_t object) {
    return object >= PlayerBase && object <= PlayerBase + 3;
}
bool IsShooter(int16_t type) {
    return type == 3 || type == 6;
}

void RandomStep(GameState& s) {
    s.stepDx = static_cast<int16_t>(s.random.NextRandom() % 3 - 1);
    s.stepDy = static_cast<int16_t>(s.random.NextRandom() % 3 - 1);
}

void Strike(Game& game, int x, int y, int16_t type) {
    GameState& s = game.state;
    const int slot = s.monsterIndex;
    // The draw comes last: made for other monsters too, it would shift every later random number
    // of the game.
    if (type == kBombType && s.monsterHp[slot] == 1 && s.random.NextRandom() % 10 < 5) {
        ShowKanaMessage(game, MessageRole::Blast);
    }
    // MonsterActs has emptied this cell, so the monster is put back before the redraw below.
    s.objectMap[x][y] = static_cast<int16_t>(MonsterBase + type);
    s.incomingDamage = static_cast<int16_t>(monsterAttack[type] - s.defense);
    DamagePlayer(game);
    if (s.poisoned == 0 && type == kPoisonerType && s.random.NextRandom() % 10 < 3) {
        s.poisoned = 1;
        DrawPlayScreen(game);
        ShowKanaMessage(game, MessageRole::Poison);
    }
}

// Blocked: try one axis of the step, then the other, in the order the draw gives.
void Slide(GameState& s, int& x, int& y) {
    const int fromX = x, fromY = y;
    const bool xFirst = s.random.NextRandom() % 10 < 5;
    // From (10, 10) towards (11, 11) these are (11, 10) and (10, 11). For a straight step one of
    // them is the monster's own emptied cell, so it stays put.
    const int tries[2][2] = {{s.targetX, fromY}, {fromX, s.targetY}};
    for (int i = 0; i < 2; ++i) {
        const auto& cell = tries[xFirst ? i : 1 - i];
        if (s.objectMap[cell[0]][cell[1]] == Empty) {
            x = cell[0];
            y = cell[1];
            return;
        }
    }
}

void MonsterActs(Game& game, int slot) {
    GameState& s = game.state;
    s.monsterIndex = static_cast<int16_t>(slot);
    const int16_t type = s.monsterType[slot];
    int x = s.monsterX[slot], y = s.monsterY[slot];
    const int16_t dx = Abs16(static_cast<int16_t>(s.playerX - x));
    const int16_t dy = Abs16(static_cast<int16_t>(s.playerY - y));

    // A hero exactly 4 cells off is still chased: that is the edge of the 9 by 9 view.
    if ((type == kBossType && s.revealed == 0) || type == 0 || dx > kChaseRange || dy > kChaseRange) {
        RandomStep(s);
    } else {
        s.stepDx = Sign16(static_cast<int16_t>(s.playerX - x));
        s.stepDy = Sign16(static_cast<int16_t>(s.playerY - y));
        // A hero 3 cells right and 0 down gives step (1, 0) and a shot; one cell away, the strike
        // below applies instead.
        if (IsShooter(type) && (s.stepDx == 0 || s.stepDy == 0) && (dx >= 2 || dy >= 2)) {
            MonsterShoot(game);
            return;
        }
    }

    s.targetX = static_cast<int16_t>(x + s.stepDx);
    s.targetY = static_cast<int16_t>(y + s.stepDy);
    // Emptied before the target is read, so that a step of (0, 0) finds a free cell and not the
    // monster itself.
    s.objectMap[x][y] = Empty;
    const int16_t target = s.objectMap[s.targetX][s.targetY];
    // A hero met diagonally is not struck; a monster that can move slides instead, perhaps to a
    // cell beside the hero.
    if ((s.stepDx == 0 || s.stepDy == 0) && IsHeroObject(target)) {
        Strike(game, x, y, type);
    } else if (type != kStillType) {
        if (target != Empty) {
            Slide(s, x, y);
        } else {
            x = s.targetX;
            y = s.targetY;
        }
    }
    s.monsterX[slot] = static_cast<int16_t>(x);
    s.monsterY[slot] = static_cast<int16_t>(y);
    s.objectMap[x][y] = static_cast<int16_t>(MonsterBase + type);
}

}  // namespace

void MonstersTurn(Game& game) {
    for (int slot = 0; slot <= game.state.monsterLast; ++slot) {
        if (game.state.monsterHp[slot] > 0) MonsterActs(game, slot);
    }
}

void MonsterShoot(Game& game) {
    GameState& s = game.state;
    const int slot = s.monsterIndex;
    const int16_t type = s.monsterType[slot];
    const int fromX = s.monsterX[slot], fromY = s.monsterY[slot];
    PlaySound(game, 4);
    int x = fromX, y = fromY;
    for (int pass = 0; pass < kShotReach; ++pass) {
        // The first pass empties the shooter's own cell, which the next line fills again; later
        // passes wipe the missile's last position.
        s.objectMap[x][y] = Empty;
        s.objectMap[fromX][fromY] = static_cast<int16_t>(MonsterBase + type);
        x += s.stepDx;
        y += s.stepDy;
        const int16_t object = s.objectMap[x][y];
        if (IsHeroObject(object)) {
            PlaySound(game, 6);
            s.objectMap[s.playerX][s.playerY] = Flash;
            WaitFrame(game);
            DrawPlayScreen(game);
            s.objectMap[s.playerX][s.playerY] = HeroObject(s.playerDir);
            s.life = static_cast<int16_t>(s.life - (type == 3 ? 5 : 10));
            if (s.life < 0) s.life = 0;
            WaitFrame(game);
            DrawPlayScreen(game);
        }
        if (object != Empty) return;
        s.objectMap[x][y] = type == 3 ? SmallMissile : Fireball;
        WaitFrame(game);
        DrawPlayScreen(game);
    }
}

}  // namespace krast
