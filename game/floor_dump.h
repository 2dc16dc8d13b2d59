// The floor dump: one floor built from a chosen generator state, printed as text.
#pragma once

#include <string>

#include "game/game_state.h"

namespace krast {

// Builds floor `floorNo` from generator state `rngState` with the new-game values in place.
// Returns the state with draws counted from zero.
GameState BuildDumpFloor(int floorNo, uint32_t rngState);

// The 128 lines of the map and the counts, as `krast --floor` prints them.
std::string FloorText(const GameState& s);

}  // namespace krast
