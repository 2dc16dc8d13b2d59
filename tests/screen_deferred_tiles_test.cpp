// The play view's tiles put off while frames are unseen: drawn later, they make the very picture drawn
// at once; a draw into their area draws them first; a newer list over the same area drops them.
#include <gtest/gtest.h>

#include <vector>

#include "screen/deferred_tiles.h"
#include "screen/primitives.h"
#include "screen_test_pictures.h"

namespace krast {
namespace {

using test::kUntouched;

constexpr Pixel kWhite = 0xFFFFFF;
constexpr int32_t kWhiteSquare = DeferredTiles::kWhiteSquare;

struct Placed {
    int32_t tile;
    int16_t x, y;
};

// How many pixels of the 16 by 16 square at (x, y) are `pixel`.
int CountIn(const Screen& screen, int x, int y, Pixel pixel) {
    int count = 0;
    for (int row = 0; row < 16; ++row) {
        for (int col = 0; col < 16; ++col) count += screen.Buffer().At(x + col, y + row) == pixel;
    }
    return count;
}
constexpr int kSquare = 16 * 16;

class DeferredTilesTest : public ::testing::Test {
  protected:
    Pictures pictures = test::CoordinatePictures();
    Screen now = test::ScreenOver(pictures);
    Screen later = test::ScreenOver(pictures);
};

TEST_F(DeferredTilesTest, TilesDrawnLaterMakeThePictureDrawnAtOnce) {
    // The view's area is (16, 16) to (80, 80); every list covers only squares inside it.
    struct Case {
        const char* name;
        std::vector<Placed> tiles;
        bool putOff;  // nothing is drawn before the list is
    };
    const Case cases[] = {
        {"sheet tiles and a white square over one",
         {{0, 16, 16}, {31, 32, 16}, {5, 16, 32}, {kWhiteSquare, 32, 16}},
         true},
        {"a tile over a white square", {{kWhiteSquare, 48, 48}, {9, 48, 48}}, true},
        // -1 lies outside the sheet and draws nothing: it cannot wait in the list, whose squares must
        // each be covered, and it is no white square.
        {"a tile outside the sheet", {{3, 16, 16}, {-1, 32, 32}, {4, 48, 48}}, false},
        {"the first tile past the sheet", {{2, 16, 16}, {32, 32, 32}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BeforeDrawing(now, 0, 0, kScreenWidth, kScreenHeight).All().fill(kUntouched);
        BeforeDrawing(later, 0, 0, kScreenWidth, kScreenHeight).All().fill(kUntouched);
        for (const Placed& p : c.tiles) DrawTileOrWhiteSquare(now, p.tile, p.x, p.y);
        BeginDeferredTiles(later, 16, 16, 80, 80);
        for (const Placed& p : c.tiles) DeferTile(later, p.tile, p.x, p.y);
        EXPECT_EQ(later.Buffer().Pixels() == test::ScreenOver(pictures).Buffer().Pixels(), c.putOff);
        DrawDeferredTiles(later);
        EXPECT_FALSE(later.deferred.pending);
        EXPECT_TRUE(now.Buffer().Pixels() == later.Buffer().Pixels());
    }
}

TEST_F(DeferredTilesTest, OnlyTheWhiteSquareIsWhite) {
    DrawTileOrWhiteSquare(now, kWhiteSquare, 16, 16);
    EXPECT_EQ(CountIn(now, 16, 16, kWhite), kSquare);
    for (const int32_t tile : {-1, 0, 31}) {  // -1: the number a white square once shared
        SCOPED_TRACE(tile);
        DrawTileOrWhiteSquare(now, tile, 48, 48);
        EXPECT_EQ(CountIn(now, 48, 48, kWhite), 0);
    }
}

TEST_F(DeferredTilesTest, ADrawIntoTheAreaDrawsThePendingTilesFirstAndADrawBesideItDoesNot) {
    BeginDeferredTiles(later, 16, 16, 80, 80);
    DeferTile(later, 7, 16, 16);
    FillBox(later, 100, 100, 110, 110, 1);  // beside the area
    EXPECT_TRUE(later.deferred.pending);
    EXPECT_EQ(CountIn(later, 16, 16, kUntouched), kSquare);
    FillBox(later, 79, 79, 90, 90, 1);  // one pixel inside it
    EXPECT_FALSE(later.deferred.pending);
    EXPECT_EQ(CountIn(later, 16, 16, kUntouched), 0);
}

TEST_F(DeferredTilesTest, ANewerListOverTheSameAreaDropsTheOldOneAndOverLessDrawsItFirst) {
    BeginDeferredTiles(later, 16, 16, 80, 80);
    DeferTile(later, 7, 64, 64);
    BeginDeferredTiles(later, 16, 16, 80, 80);  // would cover (64, 64): the old list goes undrawn
    DeferTile(later, 8, 16, 16);
    DrawDeferredTiles(later);
    EXPECT_EQ(CountIn(later, 64, 64, kUntouched), kSquare);
    EXPECT_EQ(CountIn(later, 16, 16, kUntouched), 0);

    BeginDeferredTiles(later, 16, 16, 80, 80);
    DeferTile(later, 7, 64, 64);
    BeginDeferredTiles(later, 16, 16, 48, 48);  // leaves (64, 64) out: the old list is drawn first
    EXPECT_EQ(CountIn(later, 64, 64, kUntouched), 0);
    EXPECT_TRUE(later.deferred.pending);
}

TEST_F(DeferredTilesTest, AFullListIsDrawnAndTheTilesAfterItFollowAtOnce) {
    std::vector<Placed> tiles;
    for (int i = 0; i <= DeferredTiles::kMaxTiles; ++i)
        tiles.push_back({i % 32, static_cast<int16_t>(16 * (i % 9)), static_cast<int16_t>(16 * (i / 9 % 9))});
    BeginDeferredTiles(later, 0, 0, 144, 144);
    for (const Placed& p : tiles) {
        DeferTile(later, p.tile, p.x, p.y);
        DrawTileOrWhiteSquare(now, p.tile, p.x, p.y);
    }
    EXPECT_FALSE(later.deferred.pending);
    EXPECT_TRUE(now.Buffer().Pixels() == later.Buffer().Pixels());
}

}  // namespace
}  // namespace krast
