// One pass of the player's turn: read a key, act or step, then the upkeep and the monsters' turn.
#include "game/player_turn.h"

#include "game/combat.h"
#include "game/game_calls.h"
#include "game/items.h"
#include "game/monster_turn.h"
#include "game/play_screen.h"
#include "game/traps.h"

namespace krast {

namespace {

// Runs one pass of the hero's turn and tells the caller whether the floor has ended. PlayerTurn
// makes the key into an item use, an attack, a turn on the spot or a step; turning, or holding no
// arrow, returns before the monsters act. The rest share one path: lift the hero off objectMap,
// move, apply the terrain, flip the spikes, spring a trap, put the hero back, then run Upkeep and
// MonstersTurn. prevPlayerX and prevPlayerY hold the cell to return to when a step is refused.
constexpr int kMapLimit = 117;
// Upkeep acts once stepCounter has passed this, so on every eleventh counted turn.
constexpr int kHungerTurns = 10;

// The step of a key code: arrows give a unit step, anything else none.
void StepOfCode(GameState& s, int16_t code) {
    s.stepDx = static_cast<int16_t>((code == KeyRight) - (code == KeyLeft));
    s.stepDy = static_cast<int16_t>((code == KeyDown) - (code == KeyUp));
}

void FaceStep(GameState& s) {
    // Gives 0 for down, 1 for up, 2 for left and 3 for right; steps here are never diagonal, so at
    // most one term counts.
    s.playerDir = static_cast<int16_t>(2 * (s.stepDx == -1) + 3 * (s.stepDx == 1) + (s.stepDy == -1));
}

void PlaceHero(GameState& s) {
    s.objectMap[s.playerX][s.playerY] = HeroObject(s.playerDir);
}

// Shift: turn to the next arrow held, spending no turn.
void TurnInPlace(Game& game) {
    GameState& s = game.state;
    do {
        s.prevKeyCode = s.keyCode;
        s.keyCode = ReadKeyCode(game, true);
        StepOfCode(s, s.keyCode);
    } while (s.stepDx == 0 && s.stepDy == 0);
    FaceStep(s);
    PlaceHero(s);
    WaitFrame(game);
    DrawPlayScreen(game);
    // Waits for the key code to change, so that the arrow still held is not taken as a step on the
    // next pass.
    do {
        s.prevKeyCode = s.keyCode;
        s.keyCode = ReadKeyCode(game, true);
    } while (s.keyCode == s.prevKeyCode);
}

struct Pickup {
    int16_t terrain;
    MessageRole message;
};

constexpr Pickup kPickups[] = {
    {Key, MessageRole::Pickup7},      {Ration, MessageRole::Pickup0},          {Sword, MessageRole::Pickup5},
    {Shield, MessageRole::Pickup6},   {MissileWand, MessageRole::Pickup1},     {Herb, MessageRole::Pickup2},
    {Antidote, MessageRole::Pickup3}, {RevealingPotion, MessageRole::Pickup4},
};

// Finds the counter for a terrain listed in kPickups. A new pickup needs its own case here, or it
// is counted in inventory[4] with the RevealingPotion.
int16_t& PickupCounter(GameState& s, int16_t terrain) {
    switch (terrain) {
        case Key:
            return s.keys;
        case Sword:
            return s.attack;
        case Shield:
            return s.defense;
        case Ration:
            return s.inventory[0];
        case MissileWand:
            return s.inventory[1];
        case Herb:
            return s.inventory[2];
        case Antidote:
            return s.inventory[3];
        default:
            return s.inventory[4];
    }
}

// The effect of the terrain under the hero after a step; returns true when a stairway ends the floor.
bool StepEffect(Game& game) {
    GameState& s = game.state;
    // Stays bound to the cell stepped on, so a write still reaches that cell after the hero is
    // moved back.
    int16_t& terrain = s.terrainMap[s.playerX][s.playerY];
    if (terrain == LockedStairway) {
        if (s.keys > 0) {
            terrain = OpenStairway;
            s.playerX = s.prevPlayerX;
            s.playerY = s.prevPlayerY;
            --s.keys;
            PlaySound(game, 13);
        }
        return false;
    }
    if (terrain == OpenStairway) {
        if (s.playerX == s.downStairX && s.playerY == s.downStairY) {
            PlaceHero(s);
            DrawPlayScreen(game);
            PlaySoundWait(game, 7);
            return true;
        }
        if (s.playerX == s.upStairX && s.playerY == s.upStairY) {
            PlaceHero(s);
            DrawPlayScreen(game);
            // The down stairway leaves floorNo alone, so the two exits differ by 2: from 5, this
            // one hands the caller 3, the other 5.
            s.floorNo = static_cast<int16_t>(s.floorNo - 2);
            PlaySoundWait(game, 8);
            ShowKanaMessage(game, MessageRole::UpStairway);
            return true;
        }
        return false;
    }
    for (const Pickup& pickup : kPickups) {
        if (terrain != pickup.terrain) continue;
        PlaySound(game, 5);
        int16_t& counter = PickupCounter(s, pickup.terrain);
        counter = static_cast<int16_t>(counter + 1);
        terrain = Ground;
        StepBack(game);
        ShowKanaMessage(game, pickup.message);
        return false;
    }
    return false;
}

void Upkeep(Game& game) {
    GameState& s = game.state;
    if (s.stepCounter <= kHungerTurns) return;
    s.stepCounter = 0;
    // Lack of food is tested before poison: a starving hero loses 1 life either way, and food is
    // lowered only while above 0.
    if (s.food <= 0) {
        if (s.life > 0) {
            HurtFlash(game);
            --s.life;
        }
    } else if (s.poisoned == 1) {
        if (s.life > 0) {
            HurtFlash(game);
            --s.life;
        }
        --s.food;
    } else {
        if (s.life < s.maxLife) ++s.life;
        --s.food;
    }
}

}  // namespace

// Writes only the earlier cell, so the hero must not yet be in objectMap on the cell being left.
void StepBack(Game& game) {
    GameState& s = game.state;
    s.playerX = s.prevPlayerX;
    s.playerY = s.prevPlayerY;
    PlaceHero(s);
    DrawPlayScreen(game);
}

void ToggleSpikes(GameState& s) {
    for (int i = 0; i <= s.spikeLast; ++i) {
        int16_t& terrain = s.terrainMap[s.spikeX[i]][s.spikeY[i]];
        if (terrain == SpikesUp) {
            terrain = SpikesDown;
        } else if (terrain == SpikesDown) {
            terrain = SpikesUp;
        }
    }
}

bool PlayerTurn(Game& game) {
    GameState& s = game.state;
    s.prevKeyCode = s.keyCode;
    s.keyCode = ReadKeyCode(game);
    s.playerActed = 0;
    // True only on the pass where the key code changes to this one, so a held key acts once.
    auto pressed = [&s](int16_t code) { return s.keyCode == code && s.prevKeyCode != code; };

    if (pressed(KeyEnter)) {
        UseSelectedItem(game);
        s.playerActed = 1;
        s.stepDx = s.stepDy = 0;
    } else {
        if (pressed(KeyTab)) {
            s.selectedItem = static_cast<int16_t>((s.selectedItem + 1) % kItemKinds);
            DrawPlayScreen(game);
            PlaySound(game, 1);
        }
        if (pressed(KeyShift)) {
            TurnInPlace(game);
            return false;
        }
        if (pressed(KeySpace)) {
            PlaySound(game, 12);
            s.stepDx = s.stepDy = 0;
            s.playerActed = 1;
            PlayerAttack(game);
        } else {
            s.moveCode = ReadMoveCode(game);
            StepOfCode(s, s.moveCode);
            if (s.stepDx == 0 && s.stepDy == 0) return false;
            FaceStep(s);
        }
    }

    s.objectMap[s.playerX][s.playerY] = Empty;
    s.prevPlayerX = s.playerX;
    s.prevPlayerY = s.playerY;
    s.playerX = static_cast<int16_t>(s.playerX + s.stepDx);
    s.playerY = static_cast<int16_t>(s.playerY + s.stepDy);
    if (s.playerX < 0) s.playerX = s.prevPlayerX;
    if (s.playerY < 0) s.playerY = s.prevPlayerY;
    if (s.playerX > kMapLimit) s.playerX = s.prevPlayerX;
    if (s.playerY > kMapLimit) s.playerY = s.prevPlayerY;
    if (s.objectMap[s.playerX][s.playerY] != Empty) {
        s.playerX = s.prevPlayerX;
        s.playerY = s.prevPlayerY;
    }
    if (StepEffect(game)) return true;

    // Flipped before the damage below: stepping onto lowered spikes hurts on the same pass, onto
    // raised ones it does not.
    ToggleSpikes(s);
    // False when a step ends where it began, as after a bump or a pickup: no trap springs and no
    // hunger is counted, yet the monsters still act.
    const bool movedOrActed = s.playerX != s.prevPlayerX || s.playerY != s.prevPlayerY || s.playerActed == 1;
    if (movedOrActed && SpringTrap(game) == 1) return true;

    // A tenth of the life, but at least 1: 37 gives 3, while 9 gives 0 and is raised to 1.
    s.damage = static_cast<int16_t>(s.life / 10);
    if (s.damage < 1) s.damage = 1;
    if (s.terrainMap[s.playerX][s.playerY] == SpikesUp && s.life > 0) {
        s.life = static_cast<int16_t>(s.life - s.damage);
        HurtFlash(game);
    }
    // Placed after SpringTrap, which may have moved the hero, and before MonstersTurn, which
    // recognises the hero by this object.
    PlaceHero(s);
    if (movedOrActed) ++s.stepCounter;
    Upkeep(game);
    MonstersTurn(game);
    DrawPlayScreen(game);
    return false;
}

}  // namespace krast
