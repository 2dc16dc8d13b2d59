// Operations that belong to the game state itself.
#include "game/game_state.h"

namespace krast {

void StampMonsters(GameState& s) {
    for (int i = 0; i <= s.monsterLast; ++i) {
        if (s.monsterHp[i] > 0) {
            s.objectMap[s.monsterX[i]][s.monsterY[i]] = static_cast<int16_t>(MonsterBase + s.monsterType[i]);
        }
    }
}

}  // namespace krast
