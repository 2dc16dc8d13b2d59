// The whole game as the player meets it: title screen, floors, game over and the ending, for ever.
#pragma once

#include "game/game.h"

namespace krast {

// Never returns; the host ends it by throwing GameStopped from one of its calls.
[[noreturn]] void GameThread(Game& game);

}  // namespace krast
