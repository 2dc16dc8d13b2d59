// The floor generator: the worked floor, the counts, and the properties every floor must have.
#include <gtest/gtest.h>

#include "game/floor_dump.h"
#include "game/floor_generator.h"

namespace krast {
namespace {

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
    EXPECT_EQ(s.downStairX, 113);
    EXPECT_EQ(s.downStairY, 76);
    EXPECT_EQ(s.hasUpStair, 0);
    EXPECT_EQ(s.terrainMap[66][42], Key);
    EXPECT_EQ(s.spikeLast, 0);
    EXPECT_EQ(s.trapLast, 5);
    EXPECT_EQ(s.monsterLast, 8);
    for (int i = 0; i <= s.monsterLast; ++i) EXPECT_EQ(s.monsterType[i], 0);
    EXPECT_EQ(s.random.draws, 261u);
    const std::string text = FloorText(s);
    EXPECT_NE(text.find("rooms 15\nitems 9\nspikes 1\ntraps 6\nmonsters 9\ndraws 261\n"), std::string::npos);
}

}  // namespace
}  // namespace krast
