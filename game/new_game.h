// The values every new game starts from.
#pragma once

#include "game/game_state.h"

namespace krast {

inline void SetNewGameValues(GameState& s) {
    s.floorNo = 0;
    s.life = 10;
    s.maxLife = 10;
    s.attack = 1;
    s.defense = 0;
    s.food = 100;
    s.maxFood = 100;
    s.keys = 0;
    s.selectedItem = 0;
    s.stepCounter = 0;
    s.poisoned = 0;
    s.exp = 0;
    s.nextExp = 5;
    s.inventory.fill(0);
}

}  // namespace krast
