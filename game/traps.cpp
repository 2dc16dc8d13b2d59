// Hidden traps springing under the hero.
#include "game/traps.h"

#include "game/combat.h"
#include "game/floor_generator.h"
#include "game/game_calls.h"
#include "game/play_screen.h"
#include "screen/primitives.h"

namespace krast {

namespace {

// Springs the trap under the hero: SpringTrap finds it in the trap list, shows it on the map and
// hands its kind to ApplyTrap, whose result says whether the floor ends. Messages are found by
// adding the kind to Trap0, so the trap roles must follow one another in the order of the kinds.
MessageRole TrapMessage(int16_t kind) {
    return static_cast<MessageRole>(static_cast<int>(MessageRole::Trap0) + kind);
}

// Plays the trap sound and shows the trap's message.
void Announce(Game& game, int16_t kind) {
    PlaySound(game, 11);
    ShowKanaMessage(game, TrapMessage(kind));
}

void Teleport(Game& game) {
    GameState& s = game.state;
    // Remainders 3 and 4 do nothing, so the hero is moved three times in five.
    if (s.random.NextRandom() % 5 > 2) return;
    Announce(game, TeleportTrap);
    s.objectMap[s.playerX][s.playerY] = Empty;
    // Wipes the hero's dot by hand, since the view around the new cell may not cover the old one.
    FillMinimapCell(game.screen, s.playerX, s.playerY, 0);
    PickRoom(s);
    PickFreeCell(s);
    s.playerX = s.cellX;
    s.playerY = s.cellY;
}

int ApplyTrap(Game& game, int16_t kind) {
    GameState& s = game.state;
    switch (kind) {
        case DamageTrap:
            s.damage = static_cast<int16_t>(s.life / 10);
            if (s.damage < 1) s.damage = 1;
            if (s.life > 0) s.life = static_cast<int16_t>(s.life - s.damage);
            HurtFlash(game);
            ShowKanaMessage(game, TrapMessage(kind));
            break;
        case PoisonTrap:
            Announce(game, kind);
            s.poisoned = 1;
            break;
        case PitTrap:
            Announce(game, kind);
            return 1;
        case FoodLossTrap:
            PlaySound(game, 11);
            s.food = static_cast<int16_t>(s.food - 10);
            if (s.food < 0) s.food = 0;
            ShowKanaMessage(game, TrapMessage(kind));
            break;
        case TeleportTrap:
            Teleport(game);
            break;
        case LifeToOneTrap:
            Announce(game, kind);
            HurtFlash(game);
            s.life = 1;
            break;
        case RationLossTrap:
            // Without rations the trap is silent, though SpringTrap has already revealed it.
            if (s.inventory[0] > 0) {
                Announce(game, kind);
                s.inventory[0] = 0;
            }
            break;
    }
    return 0;
}

}  // namespace

int SpringTrap(Game& game) {
    GameState& s = game.state;
    for (int i = 0; i <= s.trapLast; ++i) {
        // A sprung trap stays in the list, so it acts again when the hero returns.
        if (s.trapX[i] != s.playerX || s.trapY[i] != s.playerY) continue;
        s.terrainMap[s.playerX][s.playerY] = RevealedTrap;
        // PlayerTurn has not yet placed the hero on this cell, so the redraw below needs it here.
        s.objectMap[s.playerX][s.playerY] = HeroObject(s.playerDir);
        DrawPlayScreen(game);
        return ApplyTrap(game, s.trapKind[i]);
    }
    return 0;
}

}  // namespace krast
