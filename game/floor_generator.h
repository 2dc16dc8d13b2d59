// Builds a floor from the random generator and the floor number.
#pragma once

#include "game/game_state.h"

namespace krast {

// Builds floor `floorNo` afresh and stamps the monsters; draws nothing on screen.
void GenerateFloor(GameState& s);
// Chooses a room slot into roomCol, roomRow. One draw.
void PickRoom(GameState& s);
// Chooses a free cell of room (roomCol, roomRow) into cellX, cellY, trying other rooms while it has none.
void PickFreeCell(GameState& s);
// Marks room slot (cellX, cellY) as a candidate if it is inside the grid and empty.
void MarkCandidate(GameState& s);
// Turns one empty slot next to the rooms into a room. One draw.
void GrowRoomGrid(GameState& s);
// Empties an L-shaped path from the corridor start to its end. One draw.
void CarveCorridor(GameState& s);

}  // namespace krast
