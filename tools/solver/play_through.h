// Running the whole game on one of the solver's hosts until the host stops it.
#pragma once

#include <memory>

#include "game/game.h"
#include "game/game_thread.h"

namespace krast::solver {

// Plays from program start on `host`, which reads the game through Attach, until it throws GameStopped.
template <typename Host>
std::unique_ptr<Game> PlayThrough(Host& host) {
    auto game = std::make_unique<Game>(host, GamePictures());
    host.Attach(*game);
    try {
        GameThread(*game);
    } catch (const GameStopped&) {
    }
    return game;
}

}  // namespace krast::solver
