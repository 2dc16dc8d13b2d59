// The whole game as the player meets it: title screen, floors, game over and the ending, for ever.
#pragma once

#include "game/game.h"

namespace krast {

// The title screen: waits for a key, then plays the start jingle.
void TitleScreen(Game& game);
// A new game from the new-game values, until it is lost or won.
void PlayGame(Game& game);
// The floor loop from the current state: raises floorNo, builds and plays floors until the game ends.
void PlayFloors(Game& game);
// "GAME OVER" over the last play screen, then a key press.
void GameOver(Game& game);
// The rolling credits, then a key press; the ending music stops.
void Ending(Game& game);

// Never returns; the host ends it by throwing GameStopped from one of its calls.
[[noreturn]] void GameThread(Game& game);
// GameThread entered at `point`, with the state, screen and log the game held when it passed there last
// (demo/checkpoint.h). Loads the sounds first, as a game from the start does.
[[noreturn]] void GameThreadFrom(Game& game, EntryPoint point);

}  // namespace krast
