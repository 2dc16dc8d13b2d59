// The play screen: the view, the minimap's colours, the hidden boss, status colours and wide numbers.
#include "game/play_screen.h"

#include "rules_fixture.h"
#include "screen/primitives.h"

namespace krast {
namespace {

// The helpers read pixels back from the screen buffer, so they see only what was drawn last. After
// a change to the state, a test has to draw again before it checks anything.
class PlayScreenTest : public test::RulesTest {
  protected:
    void Draw() {
        DrawFloorFrame(G());
        DrawPlayScreenPicture(G());
    }
    // The minimap has one pixel per map cell, with map cell (0, 0) at screen pixel (176, 16), so
    // map cell (31, 30) is pixel (207, 46).
    Pixel MinimapPixel(int x, int y) { return G().screen.Buffer().At(176 + x, 16 + y); }
    // Whether the 16 by 16 view cell at view column k, row r shows tile `tile`.
    bool ViewCellShowsTile(int k, int r, int tile) {
        const Picture& tiles = G().screen.pictures->tiles;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // The view starts at pixel (16, 8) and the tile picture holds eight tiles a row.
                // View cell (5, 4) therefore starts at (96, 72), and tile 10 at (32, 16).
                if (G().screen.Buffer().At(16 + 16 * k + x, 8 + 16 * r + y) !=
                    tiles.At((tile % 8) * 16 + x, (tile / 8) * 16 + y)) {
                    return false;
                }
            }
        }
        return true;
    }
    // Whether the text cell at (column, row) is untouched background.
    bool TextCellIsBackground(int column, int row) {
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // Text columns and rows count from 1, so cell (16, 24) starts at pixel (120, 184).
                // One pixel of another colour makes the cell count as written.
                if (G().screen.Buffer().At((column - 1) * 8 + x, (row - 1) * 8 + y) != colorTable[1])
                    return false;
            }
        }
        return true;
    }
};

TEST_F(PlayScreenTest, MinimapColoursWallsGroundStairwaysAndTheHero) {
    Start({});
    S().terrainMap[31][30] = LockedStairway;
    S().terrainMap[32][30] = OpenStairway;
    AddMonster(32, 30, 1);  // a monster on a stairway keeps the pixel yellow
    S().objectMap[33][30] = Wall;
    Draw();
    EXPECT_EQ(MinimapPixel(31, 30), colorTable[14]);
    EXPECT_EQ(MinimapPixel(32, 30), colorTable[14]);
    EXPECT_EQ(MinimapPixel(33, 30), colorTable[2]);
    EXPECT_EQ(MinimapPixel(29, 30), colorTable[0]);
    EXPECT_EQ(MinimapPixel(30, 30), colorTable[15]);
    EXPECT_EQ(MinimapPixel(40, 30), colorTable[1]) << "out of view: never seen";
    // The hero at (30, 30) sits in view cell (4, 4), so the view reaches four cells each way: row
    // 34 is its last and row 35 is outside.
    EXPECT_EQ(MinimapPixel(34, 34), colorTable[0]) << "in view";
    EXPECT_EQ(MinimapPixel(34, 35), colorTable[1]) << "just out of view";
}

TEST_F(PlayScreenTest, TheBossIsHiddenUntilRevealed) {
    Start({});
    AddMonster(31, 30, kBossType);
    Draw();
    // View column 5 is map column 31, because the view's first column is 30 - 4 = 26.
    EXPECT_TRUE(ViewCellShowsTile(5, 4, Ground));
    // The minimap must not give the boss away either: its pixel keeps the colour of plain ground.
    EXPECT_EQ(MinimapPixel(31, 30), colorTable[0]);
    S().revealed = 1;
    Draw();
    EXPECT_TRUE(ViewCellShowsTile(5, 4, MonsterBase + kBossType));
}

TEST_F(PlayScreenTest, AFlashIsAPlainWhiteSquareAndAWallHidesItsTerrain) {
    Start({});
    S().objectMap[31][30] = Flash;
    S().terrainMap[31][30] = Key;
    S().objectMap[32][30] = Wall;
    S().terrainMap[32][30] = Herb;
    Draw();
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(G().screen.Buffer().At(16 + 80 + x, 8 + 64 + y), colorTable[15]);
    }
    EXPECT_TRUE(ViewCellShowsTile(6, 4, Wall));
    EXPECT_TRUE(ViewCellShowsTile(4, 4, HeroObject(Down)));
}

TEST_F(PlayScreenTest, ViewCellsBeyondTheMapShowRockAndLeaveNoMinimapPixel) {
    Start({});
    // With the hero at column 3 the view spans map columns -1 to 7. Clearing 0 to 7 leaves column
    // -1 as the only source of rock in this row.
    for (int x = 0; x < 8; ++x) S().objectMap[x][30] = Empty;
    PlaceHero(3, 30, Left);
    BeforeDrawing(G().screen, 175, 46, 176, 47).At(175, 46) =
        0x123456;  // left of the minimap: must stay as it is
    DrawPlayScreenPicture(G());
    EXPECT_TRUE(ViewCellShowsTile(0, 4, Wall));
    EXPECT_EQ(G().screen.Buffer().At(175, 46), 0x123456u);
}

TEST_F(PlayScreenTest, StatusColourPrecedence) {
    struct Case {
        int16_t poisoned, food, life, colour;
    };
    // Low life wins over everything, then lack of food, then poison: a poisoned, starving hero
    // with life 5 gets colour 2, and with life 1 colour 4.
    for (Case c : {Case{0, 50, 5, 15}, Case{1, 50, 5, 5}, Case{1, 0, 5, 2}, Case{0, 0, 5, 2},
                   Case{1, 0, 1, 4}, Case{0, 50, 1, 4}, Case{0, 50, 0, 4}}) {
        Start({});
        S().poisoned = c.poisoned;
        S().food = c.food;
        S().life = c.life;
        Draw();
        EXPECT_EQ(G().screen.textColor, c.colour) << c.poisoned << " " << c.food << " " << c.life;
    }
}

TEST_F(PlayScreenTest, AWideNumberPrintsInFullAndLengthensItsLine) {
    Start({});
    S().exp = 999;
    Draw();
    EXPECT_FALSE(TextCellIsBackground(16, 24));  // "EXP.  999/   5" ends at column 16
    EXPECT_TRUE(TextCellIsBackground(17, 24));
    // Five digits overflow the four-character field, so the line grows by one column, from 16 to
    // 17, and no digit is cut.
    S().exp = 12345;
    Draw();
    EXPECT_FALSE(TextCellIsBackground(17, 24));  // "EXP. 12345/   5"
    EXPECT_TRUE(TextCellIsBackground(18, 24));
}

TEST_F(PlayScreenTest, TheSelectionFrameFollowsTheChosenItem) {
    Start({});
    S().selectedItem = 0;
    Draw();
    EXPECT_EQ(G().screen.Buffer().At(190, 158), colorTable[2]);
    S().selectedItem = 1;
    // The picture is drawn again without the floor frame, so this call itself has to wipe the old
    // selection frame at x 190 as well as draw the new one 24 pixels to the right.
    DrawPlayScreenPicture(G());
    EXPECT_EQ(G().screen.Buffer().At(190, 158), colorTable[1]);
    EXPECT_EQ(G().screen.Buffer().At(214, 158), colorTable[2]);
    EXPECT_EQ(G().screen.Buffer().At(214 + 18, 184), colorTable[2]);
}

}  // namespace
}  // namespace krast
