// The floor generator: rooms on a 7 by 7 grid, L-shaped corridors, then everything placed on the floor.
#include "game/floor_generator.h"

namespace krast {

namespace {

// Builds a floor in stages that share one GameState. GenerateFloor fills the map with wall, grows
// the set of rooms, shapes them, joins neighbours with corridors, and only then places what the
// floor holds. PickRoom and PickFreeCell hand their choice on in roomCol, roomRow, cellX and
// cellY, so a result must be used before the next pick. Random numbers come through Draw, which
// needs n above zero; adding, dropping or moving a draw changes what follows it.
int16_t Draw(GameState& s, int n) {
    return static_cast<int16_t>(s.random.NextRandom() % n);
}

bool IsFree(const GameState& s, int x, int y) {
    return s.objectMap[x][y] == Empty && s.terrainMap[x][y] == Ground;
}

// Calls visit(col, row) for every room-grid slot in scan order, rows outer and columns inner.
template <typename Visit>
void ForEachSlot(Visit visit) {
    for (int row = 0; row < kRoomGridSize; ++row) {
        for (int col = 0; col < kRoomGridSize; ++col) visit(col, row);
    }
}

// Picks a random free cell of a random room, as the placements after the first room do.
void PickRoomAndCell(GameState& s) {
    PickRoom(s);
    PickFreeCell(s);
}

// Bounds are inclusive, so a room has w + 1 by h + 1 cells. With col 2, w 5 and ox 4 the left edge
// is 32 + 4 + 4 = 40 and columns 40 to 45 are cleared. The offset range 16 - w keeps the right
// edge at 16 * col + 19 or less, just short of where the next slot can begin.
void ShapeRoom(GameState& s, int col, int row) {
    int16_t pillars = Draw(s, 2);
    int16_t w = static_cast<int16_t>(Draw(s, 15) + 1);
    s.roomWidth[col][row] = w;
    int16_t h = static_cast<int16_t>(Draw(s, 15) + 1);
    s.roomHeight[col][row] = h;
    int16_t ox = Draw(s, 16 - w);
    s.roomLeft[col][row] = static_cast<int16_t>(16 * col + ox + 4);
    int16_t oy = Draw(s, 16 - h);
    s.roomTop[col][row] = static_cast<int16_t>(16 * row + oy + 4);
    // Small rooms get no pillars, but the draw above is still spent on them.
    if (w < 3 || h < 3) pillars = 0;
    for (int x = s.roomLeft[col][row]; x <= s.roomLeft[col][row] + w; ++x) {
        for (int y = s.roomTop[col][row]; y <= s.roomTop[col][row] + h; ++y) {
            s.objectMap[x][y] = (pillars == 1 && (x & 1) && (y & 1)) ? Wall : Empty;
        }
    }
}

void DrawCorridorEnd(GameState& s, int col, int row) {
    s.corridorEndX = static_cast<int16_t>(Draw(s, s.roomWidth[col][row]) + s.roomLeft[col][row]);
    s.corridorEndY = static_cast<int16_t>(Draw(s, s.roomHeight[col][row]) + s.roomTop[col][row]);
}

void CarveCorridors(GameState& s) {
    ForEachSlot([&](int col, int row) {
        if (s.roomGrid[col][row] != 1) return;
        s.corridorStartX = static_cast<int16_t>(Draw(s, s.roomWidth[col][row]) + s.roomLeft[col][row]);
        s.corridorStartY = static_cast<int16_t>(Draw(s, s.roomHeight[col][row]) + s.roomTop[col][row]);
        // Looking only right and down joins each pair of neighbours once. Column 7 and row 7 of
        // roomGrid stay 0, so these reads need no bounds test.
        if (s.roomGrid[col + 1][row] == 1) {
            DrawCorridorEnd(s, col + 1, row);
            CarveCorridor(s);
        }
        if (s.roomGrid[col][row + 1] == 1) {
            DrawCorridorEnd(s, col, row + 1);
            CarveCorridor(s);
        }
    });
}

// Places a locked stairway on a free cell of a random room and returns its cell in cellX, cellY.
void PlaceStairway(GameState& s) {
    PickRoomAndCell(s);
    s.terrainMap[s.cellX][s.cellY] = LockedStairway;
}

}  // namespace

void PickRoom(GameState& s) {
    s.pickCount = 0;
    ForEachSlot([&](int col, int row) { s.pickCount += s.roomGrid[col][row] == 1; });
    s.pickIndex = Draw(s, s.pickCount);
    int number = 0;
    ForEachSlot([&](int col, int row) {
        if (s.roomGrid[col][row] != 1) return;
        if (number++ == s.pickIndex) {
            s.roomCol = static_cast<int16_t>(col);
            s.roomRow = static_cast<int16_t>(row);
        }
    });
}

void PickFreeCell(GameState& s) {
    for (;;) {
        const int left = s.roomLeft[s.roomCol][s.roomRow], top = s.roomTop[s.roomCol][s.roomRow];
        const int width = s.roomWidth[s.roomCol][s.roomRow], height = s.roomHeight[s.roomCol][s.roomRow];
        s.pickCount = 0;
        for (int dy = 0; dy <= height; ++dy) {
            for (int dx = 0; dx <= width; ++dx) s.pickCount += IsFree(s, left + dx, top + dy);
        }
        // A full room is swapped for a random one and the count starts again. The loop ends only
        // when a room with a free cell comes up, so the floor must have one.
        if (s.pickCount == 0) {
            PickRoom(s);
            continue;
        }
        s.pickIndex = Draw(s, s.pickCount);
        int number = 0;
        for (int dy = 0; dy <= height; ++dy) {
            for (int dx = 0; dx <= width; ++dx) {
                if (IsFree(s, left + dx, top + dy) && number++ == s.pickIndex) {
                    s.cellX = static_cast<int16_t>(left + dx);
                    s.cellY = static_cast<int16_t>(top + dy);
                }
            }
        }
        return;
    }
}

void MarkCandidate(GameState& s) {
    if (s.cellX >= 0 && s.cellX < kRoomGridSize && s.cellY >= 0 && s.cellY < kRoomGridSize &&
        s.roomGrid[s.cellX][s.cellY] == 0) {
        // Turning 0 into 2 while counting means a slot that touches two rooms adds one to
        // pickCount, not two.
        s.roomGrid[s.cellX][s.cellY] = 2;
        ++s.pickCount;
    }
}

void GrowRoomGrid(GameState& s) {
    s.pickCount = 0;
    ForEachSlot([&](int col, int row) {
        if (s.roomGrid[col][row] != 1) return;
        const int neighbours[4][2] = {{col - 1, row}, {col, row - 1}, {col + 1, row}, {col, row + 1}};
        for (const auto& n : neighbours) {
            s.cellX = static_cast<int16_t>(n[0]);
            s.cellY = static_cast<int16_t>(n[1]);
            MarkCandidate(s);
        }
    });
    s.pickIndex = Draw(s, s.pickCount);
    int number = 0;
    ForEachSlot([&](int col, int row) {
        if (s.roomGrid[col][row] == 2 && number++ == s.pickIndex) s.roomGrid[col][row] = 1;
    });
    // Candidates not chosen go back to 0, since MarkCandidate accepts only 0 in the next growth
    // step.
    ForEachSlot([&](int col, int row) {
        if (s.roomGrid[col][row] == 2) s.roomGrid[col][row] = 0;
    });
}

// Each leg stops on its target without clearing it: from x 20 to 25, alongX clears 20 to 24 and
// alongY then clears the corner at 25. A leg of no length has step 0, clears one cell and ends.
// The end cell gets its own write below because the second leg can stop short of it.
void CarveCorridor(GameState& s) {
    int x = s.corridorStartX, y = s.corridorStartY;
    s.stepDx = Sign16(static_cast<int16_t>(s.corridorEndX - s.corridorStartX));
    s.stepDy = Sign16(static_cast<int16_t>(s.corridorEndY - s.corridorStartY));
    auto alongX = [&] {
        do {
            s.objectMap[x][y] = Empty;
            x += s.stepDx;
        } while (x != s.corridorEndX);
    };
    auto alongY = [&] {
        do {
            s.objectMap[x][y] = Empty;
            y += s.stepDy;
        } while (y != s.corridorEndY);
    };
    if (Draw(s, 10) < 5) {
        alongX();
        alongY();
    } else {
        alongY();
        alongX();
    }
    s.objectMap[s.corridorStartX][s.corridorStartY] = Empty;
    s.objectMap[s.corridorEndX][s.corridorEndY] = Empty;
}

void GenerateFloor(GameState& s) {
    for (auto& column : s.terrainMap) column.fill(Ground);
    for (auto& column : s.objectMap) column.fill(Wall);
    for (auto& column : s.roomGrid) column.fill(0);

    s.firstRoomCol = Draw(s, 6);
    s.firstRoomRow = Draw(s, 6);
    s.roomGrid[s.firstRoomCol][s.firstRoomRow] = 1;
    // 7 to 15 steps make 8 to 16 rooms with the first. That is far below the 49 slots, so each
    // step finds a candidate.
    const int growth = Draw(s, 9) + 7;
    for (int i = 0; i < growth; ++i) GrowRoomGrid(s);

    ForEachSlot([&](int col, int row) {
        if (s.roomGrid[col][row] == 1) ShapeRoom(s, col, row);
    });
    CarveCorridors(s);

    s.roomCol = s.firstRoomCol;
    s.roomRow = s.firstRoomRow;
    PickFreeCell(s);
    s.playerX = s.cellX;
    s.playerY = s.cellY;
    s.playerDir = Down;
    s.objectMap[s.playerX][s.playerY] = PlayerBase;

    PlaceStairway(s);
    s.downStairX = s.cellX;
    s.downStairY = s.cellY;
    s.hasUpStair = 0;

    // The draw stands first in the test, so it is spent on floor 1 too, where this stairway is
    // ruled out.
    if (Draw(s, 10) < 2 && s.floorNo > 1) {
        PlaceStairway(s);
        s.upStairX = s.cellX;
        s.upStairY = s.cellY;
        s.hasUpStair = 1;
        s.objectMap[s.upStairX - 1][s.upStairY] = Empty;
        s.objectMap[s.upStairX + 1][s.upStairY] = Empty;
    }

    if (s.floorNo < 16) {
        PickRoomAndCell(s);
        s.terrainMap[s.cellX][s.cellY] = Key;
    }

    const int lastItem = Draw(s, 8) + 3;
    for (int i = 0; i <= lastItem; ++i) {
        PickRoomAndCell(s);
        s.terrainMap[s.cellX][s.cellY] = itemTerrainCodes[Draw(s, 7)];
    }

    // The last index, 0 to 7, gives 1 to 8 spikes, as many as the arrays hold.
    s.spikeLast = Draw(s, 8);
    for (int i = 0; i <= s.spikeLast; ++i) {
        PickRoomAndCell(s);
        s.spikeX[i] = s.cellX;
        s.spikeY[i] = s.cellY;
        s.terrainMap[s.cellX][s.cellY] = Draw(s, 10) < 5 ? SpikesDown : SpikesUp;
    }

    s.trapLast = Draw(s, 8);
    for (int i = 0; i <= s.trapLast; ++i) {
        int16_t kind = Draw(s, 7);
        if (s.floorNo == 16 && kind == PitTrap) kind = DamageTrap;
        PickRoomAndCell(s);
        // Traps are kept in these arrays and mark neither map, so their cells still count as free
        // for later picks.
        s.trapX[i] = s.cellX;
        s.trapY[i] = s.cellY;
        s.trapKind[i] = kind;
    }

    s.monsterHp.fill(0);
    // The last index, 6 to 9, gives 7 to 10 monsters and leaves slots spare for the boss.
    s.monsterLast = static_cast<int16_t>(Draw(s, 4) + 6);
    for (int i = 0; i <= s.monsterLast; ++i) {
        PickRoomAndCell(s);
        s.monsterX[i] = s.cellX;
        s.monsterY[i] = s.cellY;
        s.monsterType[i] = floorMonsterTypes[s.floorNo][Draw(s, 3)];
        s.monsterHp[i] = monsterMaxHp[s.monsterType[i]];
    }

    if (s.floorNo == 16) {
        PickRoomAndCell(s);
        const int boss = s.monsterLast + 1;
        s.monsterX[boss] = s.cellX;
        s.monsterY[boss] = s.cellY;
        s.monsterType[boss] = kBossType;
        s.monsterHp[boss] = monsterMaxHp[kBossType];
        // The boss sits one past the last slot; raising monsterLast brings it into the loop of
        // StampMonsters.
        ++s.monsterLast;
        s.keys = 0;
    }

    s.monsterHp[5] = -23;
    s.revealed = 0;
    StampMonsters(s);
}

}  // namespace krast
