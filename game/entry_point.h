// The points of the game's flow where it can be entered again, and who is told when it passes one.
#pragma once

#include <cstdint>

namespace krast {

struct Game;

// At each of these the game's flow holds nothing but what Game holds: no loop of its own is half done, no
// local value waits to be used. So a game can start there from a copy of its state (GameThreadFrom).
enum class EntryPoint : uint8_t {
    TitleWait,  // the title is drawn and shown; its wait for a key press begins
    TurnTop,    // a pass of the floor's turn loop begins: the check for a lost game, then the player's turn
};

// Told at every entry point the game passes (a replay taking checkpoints). Only looks: changes nothing.
class EntryWatcher {
  public:
    virtual ~EntryWatcher() = default;
    virtual void AtEntryPoint(const Game& game, EntryPoint point) = 0;
};

}  // namespace krast
