// The floor generator: the worked floor, the counts, and the properties every floor must have.
#include "game/floor_generator.h"

#include <gtest/gtest.h>

#include <queue>

#include "game/combat.h"
#include "game/floor_dump.h"

namespace krast {
namespace {

// Builds floors from chosen generator states and checks them against a worked example, a count of
// the random draws, and rules that must hold for many floors. The draw count is the sharpest
// check: DrawsWithoutRetries works out from the finished floor how many draws the rules need, and
// Retries takes that from the draws really made. A change in the order or number of draws
// therefore shows up even where the floor still looks right. Stored room widths and heights are
// offsets to the last cell, so loops over a room include both ends.
TEST(FloorGenerator, WorkedFloorFromStateOne) {
    GameState s = BuildDumpFloor(1, 1);
    EXPECT_EQ(s.firstRoomCol, 5);
    EXPECT_EQ(s.firstRoomRow, 5);
    EXPECT_EQ(s.roomLeft[5][5], 85);
    EXPECT_EQ(s.roomTop[5][5], 85);
    EXPECT_EQ(s.roomWidth[5][5], 5);
    EXPECT_EQ(s.roomHeight[5][5], 14);
    EXPECT_EQ(s.playerX, 85);
    EXPECT_EQ(s.playerY, 98);
    EXPECT_EQ(s.objectMap[85][98], PlayerBase);
    EXPECT_EQ(s.downStairX, 113);
    EXPECT_EQ(s.downStairY, 76);
    EXPECT_EQ(s.terrainMap[113][76], LockedStairway);
    EXPECT_EQ(s.hasUpStair, 0);
    EXPECT_EQ(s.terrainMap[66][42], Key);
    // The `Last` fields hold the highest used index, not a count: 0, 5 and 8 here are the 1 spike,
    // 6 traps and 9 monsters of the text below.
    EXPECT_EQ(s.spikeLast, 0);
    EXPECT_EQ(s.trapLast, 5);
    EXPECT_EQ(s.monsterLast, 8);
    for (int i = 0; i <= s.monsterLast; ++i) EXPECT_EQ(s.monsterType[i], 0);
    EXPECT_EQ(s.random.draws, 261u);
    EXPECT_NE(FloorText(s).find("rooms 15\nitems 9\nspikes 1\ntraps 6\nmonsters 9\ndraws 261\n"),
              std::string::npos);
}

TEST(FloorGenerator, WorkedFloorMakes176DrawsUpToTheCorridors) {
    // The 177th draw places the hero among the first room's open cells, counted in scan order.
    const GameState s = BuildDumpFloor(1, 1);
    const int col = s.firstRoomCol, row = s.firstRoomRow;
    std::vector<std::pair<int, int>> open;
    // Rows are the outer loop, and the order matters because the draw is an index into this list.
    // Only walls are left out, so cells since taken by the hero or a monster still count as open.
    // Width 5 and height 14 mean 6 by 15 cells before pillars are taken away.
    for (int dy = 0; dy <= s.roomHeight[col][row]; ++dy) {
        for (int dx = 0; dx <= s.roomWidth[col][row]; ++dx) {
            const int x = s.roomLeft[col][row] + dx, y = s.roomTop[col][row] + dy;
            if (s.objectMap[x][y] != Wall) open.push_back({x, y});
        }
    }
    Random random;
    for (int i = 0; i < 176; ++i) random.NextRandom();
    const auto cell = open[random.NextRandom() % open.size()];
    EXPECT_EQ(cell, std::make_pair(85, 98));
}

int RoomCount(const GameState& s) {
    int rooms = 0;
    for (int col = 0; col < kRoomGridSize; ++col) {
        for (int row = 0; row < kRoomGridSize; ++row) rooms += s.roomGrid[col][row] == 1;
    }
    return rooms;
}

// Draws the generator must make when no PickFreeCell retry happens.
uint64_t DrawsWithoutRetries(const GameState& s, int growth) {
    // Counts neighbouring rooms. Looking only at the next column and the next row counts each pair
    // once.
    int pairs = 0;
    for (int col = 0; col < kRoomGridSize; ++col) {
        for (int row = 0; row < kRoomGridSize; ++row) {
            if (s.roomGrid[col][row] != 1) continue;
            pairs += s.roomGrid[col + 1][row] == 1;
            pairs += s.roomGrid[col][row + 1] == 1;
        }
    }
    int items = 0;
    for (const auto& column : s.terrainMap) {
        for (int16_t t : column) items += IsItemTerrain(t);
    }
    const int rooms = RoomCount(s);
    // On floor 16 the boss fills the last monster slot, and its two draws are added separately
    // below, so it is left out here.
    const int placedMonsters = s.monsterLast + 1 - (s.floorNo == 16);
    // On the worked floor, 15 rooms and 18 pairs give 3 + 14 + 7 * 15 + 3 * 18 = 176 draws up to
    // the corridors, and the next one places the hero. The remaining terms add 85 in all, which
    // makes 261.
    uint64_t draws = 3 + growth + 7 * rooms + 3 * pairs + 1 + 2 + 1 + 2 * s.hasUpStair;
    draws += 2;  // the key, or on floor 16 the boss: two draws either way
    // Items, spikes, traps and monsters each cost one draw for the group and three for each thing
    // placed: 9 items take 1 + 27.
    draws += 1 + 3 * items + 1 + 3 * (s.spikeLast + 1) + 1 + 3 * (s.trapLast + 1) + 1 + 3 * placedMonsters;
    return draws;
}

uint64_t Retries(const GameState& s) {
    // Every room after the first costs one growth draw, hence the room count less one. The
    // subtraction is unsigned, so a floor with too few draws wraps to a huge number and fails an
    // upper limit as well.
    return s.random.draws - DrawsWithoutRetries(s, RoomCount(s) - 1);
}

// A sample of generator states, floors 1 to 16 each.
struct Sample {
    uint32_t state;
    int floor;
};
std::vector<Sample> ManyFloors() {
    std::vector<Sample> samples;
    uint32_t state = 12345;
    for (int i = 0; i < 150; ++i) {
        for (int floor = 1; floor <= 16; ++floor) samples.push_back({state, floor});
        // Unsigned arithmetic wraps at 32 bits, so the sequence is the same on every run: 12345 is
        // followed by 2703968458. With 150 states and 16 floors the sample has 2400 floors.
        state = state * 2654435761u + 97u;
    }
    return samples;
}

// Only walls block. Monsters, traps and the locked stairway count as passable, so the search below
// tests the shape of the floor and not whether it can be survived.
bool Passable(const GameState& s, int x, int y) {
    return s.objectMap[x][y] != Wall;
}

TEST(FloorGenerator, EveryFloorKeepsItsInvariants) {
    for (const Sample& sample : ManyFloors()) {
        SCOPED_TRACE("state " + std::to_string(sample.state) + " floor " + std::to_string(sample.floor));
        GameState s = BuildDumpFloor(sample.floor, sample.state);
        const int rooms = RoomCount(s);
        ASSERT_GE(rooms, 8);
        ASSERT_LE(rooms, 16);
        EXPECT_EQ(s.monsterHp[5], -23);
        EXPECT_EQ(s.revealed, 0);
        EXPECT_LE(Retries(s), 10u);  // also catches fewer draws than the rules make

        // Slot 5 is never stamped: its cell holds no monster unless another live slot stands there.
        if (FindLiveMonster(s, s.monsterX[5], s.monsterY[5]) < 0) {
            EXPECT_FALSE(s.objectMap[s.monsterX[5]][s.monsterY[5]] >= MonsterBase &&
                         s.objectMap[s.monsterX[5]][s.monsterY[5]] < PlayerBase);
        }

        if (sample.floor == 16) {
            EXPECT_EQ(s.monsterType[s.monsterLast], kBossType);
            EXPECT_EQ(s.monsterHp[s.monsterLast], 500);
            EXPECT_EQ(s.keys, 0);
            for (int i = 0; i <= s.trapLast; ++i) EXPECT_NE(s.trapKind[i], PitTrap);
        }
        if (sample.floor == 1) {
            EXPECT_EQ(s.hasUpStair, 0);
        }

        // Nothing is emptied outside 3 to 116, and the hero can reach every room, the stairways and the key.
        int keysOnGround = 0;
        for (int x = 0; x < kMapSize; ++x) {
            for (int y = 0; y < kMapSize; ++y) {
                // The search below has no bounds check of its own. It relies on this wall border
                // to keep its steps inside the map, and a broken border ends the test here first.
                if (x < 3 || x > 116 || y < 3 || y > 116) {
                    ASSERT_EQ(s.objectMap[x][y], Wall) << x << "," << y;
                }
                keysOnGround += s.terrainMap[x][y] == Key;
            }
        }
        EXPECT_EQ(keysOnGround, sample.floor < 16 ? 1 : 0);

        std::vector<std::vector<bool>> seen(kMapSize, std::vector<bool>(kMapSize));
        std::queue<std::pair<int, int>> open;
        open.push({s.playerX, s.playerY});
        // Cells are marked when they are queued, not when they are taken out, so none is queued
        // twice.
        seen[s.playerX][s.playerY] = true;
        while (!open.empty()) {
            auto [x, y] = open.front();
            open.pop();
            for (const auto& step : kDirectionStep) {
                const int nx = x + step[0], ny = y + step[1];
                if (Passable(s, nx, ny) && !seen[nx][ny]) {
                    seen[nx][ny] = true;
                    open.push({nx, ny});
                }
            }
        }
        // Stricter than reaching the rooms: every cell that is not a wall, corridors included,
        // must be connected to the hero.
        for (int x = 0; x < kMapSize; ++x) {
            for (int y = 0; y < kMapSize; ++y) {
                if (Passable(s, x, y)) {
                    ASSERT_TRUE(seen[x][y]) << "cut off: " << x << "," << y;
                }
            }
        }
        EXPECT_TRUE(seen[s.downStairX][s.downStairY]);
    }
}

TEST(FloorGenerator, FloorOneDrawsTheUpStairwayNumberButNeverGetsOne) {
    // Floors 1 and 2 use the same draws; only floor 2 may act on the up-stairway number.
    int withUpStair = 0;
    for (uint32_t state = 1; state < 300; ++state) {
        const GameState one = BuildDumpFloor(1, state);
        const GameState two = BuildDumpFloor(2, state);
        ASSERT_EQ(one.hasUpStair, 0);
        // An up stairway takes two more draws, which shifts everything placed after it, so these
        // floors cannot be compared with floor 1.
        if (two.hasUpStair == 1) {
            ++withUpStair;
            continue;
        }
        EXPECT_EQ(one.random.draws, two.random.draws) << state;
        EXPECT_EQ(one.terrainMap, two.terrainMap) << state;
    }
    // The loop tries 299 states, so about 60 are expected; the limit of 30 leaves room for chance.
    EXPECT_GT(withUpStair, 30);  // about 2 in 10
}

TEST(FloorGenerator, FreeCellRetryDrawsAnotherRoom) {
    // From state 47 a small room fills up and three placements have to pick another room.
    const GameState s = BuildDumpFloor(1, 47);
    // State 46 is the control: it needs no retry, so the 3 counted for state 47 are not a constant
    // error in the formula.
    EXPECT_EQ(Retries(s), 3u);
    EXPECT_EQ(Retries(BuildDumpFloor(1, 46)), 0u);
}

TEST(FloorGenerator, TwoMonstersOnOneCellLeaveTheHigherSlotsMark) {
    GameState s = BuildDumpFloor(1, 1);
    // Clears the mark slot 0 left on its old cell before it is moved onto slot 1's cell.
    s.objectMap[s.monsterX[0]][s.monsterY[0]] = Empty;
    s.monsterX[0] = s.monsterX[1];
    s.monsterY[0] = s.monsterY[1];
    // The higher slot gets the lower type, so a result of MonsterBase + 1 can only come from slot
    // order and not from the larger type winning.
    s.monsterType[0] = 2;
    s.monsterType[1] = 1;
    StampMonsters(s);
    EXPECT_EQ(s.objectMap[s.monsterX[1]][s.monsterY[1]], MonsterBase + 1);
}

TEST(FloorGenerator, RoomsStayInTheirBlocksAndPillarsOnlyOnOddCells) {
    for (uint32_t state = 1; state < 60; ++state) {
        const GameState s = BuildDumpFloor(3, state);
        for (int col = 0; col < kRoomGridSize; ++col) {
            for (int row = 0; row < kRoomGridSize; ++row) {
                if (s.roomGrid[col][row] != 1) continue;
                EXPECT_GE(s.roomWidth[col][row], 1);
                EXPECT_LE(s.roomWidth[col][row], 15);
                // Block 5 allows cells 84 to 99. The first room of the worked floor spans X 85 to
                // 90 and Y 85 to 99, so it just touches the lower edge.
                EXPECT_GE(s.roomLeft[col][row], 16 * col + 4);
                EXPECT_LE(s.roomLeft[col][row] + s.roomWidth[col][row], 16 * col + 19);
                EXPECT_GE(s.roomTop[col][row], 16 * row + 4);
                EXPECT_LE(s.roomTop[col][row] + s.roomHeight[col][row], 16 * row + 19);
                // Cells with an even X or an even Y are never pillars.
                for (int x = s.roomLeft[col][row]; x <= s.roomLeft[col][row] + s.roomWidth[col][row]; ++x) {
                    for (int y = s.roomTop[col][row]; y <= s.roomTop[col][row] + s.roomHeight[col][row];
                         ++y) {
                        // A wall inside a room is accepted only where both coordinates are odd:
                        // (85, 85) may be a pillar, (85, 98) may not.
                        if (x % 2 == 0 || y % 2 == 0) {
                            EXPECT_NE(s.objectMap[x][y], Wall);
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace krast
