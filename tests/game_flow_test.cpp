// The game's flow end to end: title, the first floor, game over, a second game and the ending.
#include "game/floor_dump.h"
#include "game/game_thread.h"
#include "game/play_screen.h"
#include "rules_fixture.h"
#include "screen/primitives.h"

namespace krast {
namespace {

class GameFlowTest : public test::RulesTest {
  protected:
    void PlayFromStart() {
        Run([](Game& game) { GameThread(game); });
    }
    // Whether any pixel of the text cell at (column, row) has `colour`.
    bool TextCellHasColour(int column, int row, Pixel colour) {
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                if (G().screen.Buffer().At((column - 1) * 8 + x, (row - 1) * 8 + y) == colour) return true;
            }
        }
        return false;
    }
};

TEST_F(GameFlowTest, TheTitleLeadsToTheFloorThatItsPollsLeftTheGeneratorAt) {
    // One read ends the first wait loop, four polls, Space, one more poll, release: eight draws.
    Start({{0, 5}, {kBitSpace, 2}, {0, 1}});
    PlayFromStart();
    EXPECT_EQ(Sounds(), std::vector<std::string>{"wait 2"});
    EXPECT_EQ(G().log.keyReads, 8u);
    // The title's frame, four polls of the second wait loop, one of the third, the first floor.
    EXPECT_EQ(G().log.waitFrames, 1u + 4u + 1u + 1u);
    Random afterTitle;
    for (int i = 0; i < 8; ++i) afterTitle.NextRandom();
    const GameState expected = BuildDumpFloor(1, afterTitle.state);
    EXPECT_EQ(S().floorNo, 1);
    EXPECT_EQ(S().terrainMap, expected.terrainMap);
    EXPECT_EQ(S().objectMap, expected.objectMap);
    EXPECT_EQ(S().playerX, expected.playerX);
    EXPECT_EQ(S().random.state, expected.random.state);
    EXPECT_EQ(S().life, 10);
    EXPECT_EQ(S().nextExp, 5);
}

TEST_F(GameFlowTest, TheTitleScreenShowsItsTexts) {
    Start({});
    PlayFromStart();
    EXPECT_EQ(G().log.keyReads, 0u);
    EXPECT_EQ(G().log.waitFrames, 1u);
    // "RANDOM DUNGEON RPG" from column 11 on row 4, the notice on row 20, the prompt on row 22.
    EXPECT_TRUE(TextCellHasColour(11, 4, 0xFFFFFF));
    EXPECT_TRUE(TextCellHasColour(14, 7, 0xFFFFFF));
    EXPECT_TRUE(TextCellHasColour(8, 22, 0xFFFFFF));
    EXPECT_TRUE(TextCellHasColour(7, 20, 0xFFFFFF));
    EXPECT_EQ(G().screen.Buffer().At(0, 199), colorTable[0]) << "rows 192 to 199 stay black";
}

TEST_F(GameFlowTest, GameOverIsPrintedOverTheLastPlayScreen) {
    Start({{0, 1}, {kBitSpace, 1}, {0, 1}});
    S().floorNo = 0;
    S().life = 0;
    Run([](Game& game) { PlayFloors(game); });
    EXPECT_EQ(S().floorNo, 1);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"play 3"});
    EXPECT_EQ(G().log.keyReads, 3u);
    EXPECT_TRUE(TextCellHasColour(8, 9, 0xFF0000)) << "GAME OVER in red";
    EXPECT_TRUE(TextCellHasColour(3, 22, 0xFF0000)) << "the status line shows life 0 in red";
    EXPECT_EQ(G().screen.Buffer().At(0, 0), colorTable[1]) << "the play screen is not cleared";
}

TEST_F(GameFlowTest, ASecondGameStartsFromTheNewGameValues) {
    Start({});
    S().life = 0;
    S().maxLife = 70;
    S().attack = 9;
    S().defense = 4;
    S().food = 3;
    S().maxFood = 150;
    S().keys = 2;
    S().poisoned = 1;
    S().exp = 300;
    S().nextExp = 320;
    S().stepCounter = 8;
    S().selectedItem = 3;
    S().inventory = {1, 2, 3, 4, 5};
    S().floorNo = 9;
    Run([](Game& game) { PlayGame(game); });
    EXPECT_EQ(S().floorNo, 1);
    EXPECT_EQ(S().life, 10);
    EXPECT_EQ(S().maxLife, 10);
    EXPECT_EQ(S().attack, 1);
    EXPECT_EQ(S().defense, 0);
    EXPECT_EQ(S().food, 100);
    EXPECT_EQ(S().maxFood, 100);
    EXPECT_EQ(S().keys, 0);
    EXPECT_EQ(S().poisoned, 0);
    EXPECT_EQ(S().exp, 0);
    EXPECT_EQ(S().nextExp, 5);
    EXPECT_EQ(S().stepCounter, 0);
    EXPECT_EQ(S().selectedItem, 0);
    EXPECT_EQ(S().inventory, (std::array<int16_t, 5>{0, 0, 0, 0, 0}));
}

TEST_F(GameFlowTest, TheEndingRollsTheCreditsThenStopsItsMusic) {
    Start({{0, 1}, {kBitSpace, 1}, {0, 1}});
    S().floorNo = 16;
    Run([](Game& game) { PlayFloors(game); });
    EXPECT_EQ(S().floorNo, 17);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"loop 14", "stop"}));
    // Seven lines and 48 blank lines, four frames each; no floor 17 is built or drawn.
    EXPECT_EQ(G().log.waitFrames, 55u * 4u);
    EXPECT_EQ(S().random.draws, 3u);
    EXPECT_TRUE(TextCellHasColour(14, 23, 0xFFFF00)) << "PUSH SPACE KEY in yellow";
}

TEST_F(GameFlowTest, TheCreditsClimbOneRowPerLine) {
    Start({});
    S().floorNo = 16;
    Run([](Game& game) { PlayFloors(game); });  // stops at the ending's key wait
    // After the last line and its 12 blank lines, "SEE YOU NEXT GAME !!" (11 spaces from the unseen
    // column 0, so its first letter is at column 11) stands on row 13.
    EXPECT_TRUE(TextCellHasColour(11, 13, 0xFFFF00));
    EXPECT_FALSE(TextCellHasColour(10, 13, 0xFFFF00));
    // The first line, "CONGRATURATION!!" in red, has scrolled off the top.
    for (int row = 1; row <= 25; ++row) EXPECT_FALSE(TextCellHasColour(12, row, 0xFF0000)) << row;
}

}  // namespace
}  // namespace krast
