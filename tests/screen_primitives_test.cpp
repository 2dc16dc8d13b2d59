// Box fills and outlines, and the opaque, clipped copies of tiles, kana cells and the logo.
#include <gtest/gtest.h>

#include "screen/primitives.h"
#include "screen_test_pictures.h"

namespace krast {
namespace {

using test::HoldsCopy;
using test::kUntouched;

struct Rect {
    int left, top, right, bottom;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Every pixel inside `filled` has `inside`, every other pixel is untouched. Reports the first pixel that is
// not.
::testing::AssertionResult OnlyAreaHas(const Screen& screen, Rect filled, Pixel inside) {
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const Pixel want = filled.Contains(x, y) ? inside : kUntouched;
            if (screen.buffer.At(x, y) != want) {
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex
                                                     << screen.buffer.At(x, y) << ", expected " << want;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

class PrimitivesTest : public ::testing::Test {
  protected:
    Pictures pictures = test::CoordinatePictures();
    Screen screen = test::ScreenOver(pictures);
};

TEST(PaletteTest, ColourTableHoldsTheSixteenColours) {
    const std::array<Pixel, 16> palette = {
        0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFF8000, 0x808080,
        0x404040, 0x4040FF, 0x40FF40, 0x40FFFF, 0xFF4040, 0xFF40FF, 0xFFFF40, 0xFFFFFF,
    };
    EXPECT_EQ(colorTable, palette);
}

struct FillCase {
    const char* name;
    Rect box;
    Rect filled;
};

TEST_F(PrimitivesTest, FillBoxFillsTheRectangleClippedToTheBuffer) {
    const FillCase cases[] = {
        {"whole buffer", {0, 0, 320, 200}, {0, 0, 320, 200}},
        {"right 319 keeps the last column", {0, 0, 319, 200}, {0, 0, 319, 200}},
        {"bottom past the buffer", {10, 150, 40, 250}, {10, 150, 40, 200}},
        {"left and top before the buffer", {-20, -5, 8, 3}, {0, 0, 8, 3}},
        {"one pixel", {176, 16, 177, 17}, {176, 16, 177, 17}},
        {"right equals left", {50, 50, 50, 60}, {0, 0, 0, 0}},
        {"bottom equals top", {50, 50, 60, 50}, {0, 0, 0, 0}},
        {"right before left", {60, 50, 50, 60}, {0, 0, 0, 0}},
        {"wholly outside", {320, 0, 400, 200}, {0, 0, 0, 0}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        screen.buffer.pixels.fill(kUntouched);
        FillBox(screen, c.box.left, c.box.top, c.box.right, c.box.bottom, 14);
        EXPECT_TRUE(OnlyAreaHas(screen, c.filled, colorTable[14]));
    }
}

TEST_F(PrimitivesTest, ClearScreenBlacksEveryPixel) {
    ClearScreen(screen);
    EXPECT_TRUE(OnlyAreaHas(screen, {0, 0, 320, 200}, 0));
}

TEST_F(PrimitivesTest, FrameBoxDrawsTheInsideEdgeOnly) {
    FrameBox(screen, 176, 16, 304, 144, 2);
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const bool inRect = x >= 176 && x <= 303 && y >= 16 && y <= 143;
            const bool onEdge = inRect && (x == 176 || x == 303 || y == 16 || y == 143);
            ASSERT_EQ(screen.buffer.At(x, y), onEdge ? colorTable[2] : kUntouched) << "at " << x << ", " << y;
        }
    }
}

TEST_F(PrimitivesTest, FrameBoxOfAnEmptyRectangleDrawsNothing) {
    FrameBox(screen, 40, 40, 40, 80, 15);
    FrameBox(screen, 40, 40, 80, 40, 15);
    EXPECT_TRUE(OnlyAreaHas(screen, {0, 0, 0, 0}, 0));
}

TEST_F(PrimitivesTest, DrawTileCopiesTheTileFromItsPlaceInTheSheet) {
    struct Case {
        int16_t tile;
        int sx, sy;
    };
    for (const Case c :
         {Case{0, 0, 0}, Case{7, 112, 0}, Case{8, 0, 16}, Case{13, 80, 16}, Case{31, 112, 48}}) {
        SCOPED_TRACE(c.tile);
        DrawTile(screen, c.tile, 100, 50);
        EXPECT_TRUE(HoldsCopy(screen, 100, 50, pictures.tiles, c.sx, c.sy, 16, 16));
    }
}

TEST_F(PrimitivesTest, DrawTileAtTheBottomRightCornerDrawsItsTopEightRows) {
    DrawTile(screen, 1, 304, 192);
    EXPECT_TRUE(HoldsCopy(screen, 304, 192, pictures.tiles, 16, 0, 16, 8));
    FillBox(screen, 304, 192, 320, 200, 0);  // then everything else must be untouched
    EXPECT_TRUE(OnlyAreaHas(screen, {304, 192, 320, 200}, 0));
}

TEST_F(PrimitivesTest, CopiesAreClippedOnEverySide) {
    DrawTile(screen, 9, -4, -6);
    EXPECT_TRUE(HoldsCopy(screen, 0, 0, pictures.tiles, 16 + 4, 16 + 6, 12, 10));
    DrawLogo(screen, 200, 190);
    EXPECT_TRUE(HoldsCopy(screen, 200, 190, pictures.logo, 0, 0, 120, 10));
    DrawKanaGlyph(screen, 316, -3, 2, 5);
    EXPECT_TRUE(HoldsCopy(screen, 316, 0, pictures.kana, 16, 43, 4, 5));
}

TEST_F(PrimitivesTest, CopiesAreOpaqueBlackIncluded) {
    Pictures black = {test::CoordinatePicture(1, 128, 64), {}, {}, {}};
    black.tiles.pixels.assign(black.tiles.pixels.size(), 0);
    Screen onBlack = test::ScreenOver(black);
    DrawTile(onBlack, 5, 20, 20);
    EXPECT_TRUE(OnlyAreaHas(onBlack, {20, 20, 36, 36}, 0));
}

TEST_F(PrimitivesTest, DrawKanaGlyphCopiesTheCellAtColumnAndRow) {
    DrawKanaGlyph(screen, 32, 44, 4, 10);
    EXPECT_TRUE(HoldsCopy(screen, 32, 44, pictures.kana, 32, 80, 8, 8));
    DrawKanaGlyph(screen, 40, 44, 0, 0);
    EXPECT_TRUE(HoldsCopy(screen, 40, 44, pictures.kana, 0, 0, 8, 8));
}

TEST_F(PrimitivesTest, DrawLogoCopiesTheWholeLogo) {
    DrawLogo(screen, 62, 62);
    EXPECT_TRUE(HoldsCopy(screen, 62, 62, pictures.logo, 0, 0, 190, 30));
    EXPECT_EQ(screen.buffer.At(61, 62), kUntouched);
    EXPECT_EQ(screen.buffer.At(62 + 190, 62), kUntouched);
    EXPECT_EQ(screen.buffer.At(62, 62 + 30), kUntouched);
}

TEST_F(PrimitivesTest, SelectTextColorStoresTheIndex) {
    SelectTextColor(screen, 4);
    EXPECT_EQ(screen.textColor, 4);
    EXPECT_TRUE(OnlyAreaHas(screen, {0, 0, 0, 0}, 0));
}

}  // namespace
}  // namespace krast
