// Box fills and outlines, and the opaque, clipped copies of tiles, kana cells and the logo.
#include <gtest/gtest.h>

#include <utility>

#include "screen/primitives.h"
#include "screen_test_pictures.h"

namespace krast {
namespace {

using test::HoldsCopy;
using test::kUntouched;

// Right and bottom are the first column and row outside, as in FillBox. {0, 0, 0, 0} therefore
// contains no pixel, and the tests use it for "nothing was drawn".
struct Rect {
    int left, top, right, bottom;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Every pixel inside `filled` has `inside`, every other pixel is untouched. Reports the first pixel that is
// not.
::testing::AssertionResult OnlyAreaHas(const Screen& screen, Rect filled, Pixel inside) {
    // Visits the buffer's pixels alone, so `filled` may reach past the edges and the part outside
    // is ignored. With an empty `filled`, the value of `inside` plays no part.
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const Pixel want = filled.Contains(x, y) ? inside : kUntouched;
            if (screen.Buffer().At(x, y) != want) {
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex
                                                     << screen.Buffer().At(x, y) << ", expected " << want;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

class PrimitivesTest : public ::testing::Test {
  protected:
    // Comes before the screen, which is initialised from it.
    Pictures pictures = test::CoordinatePictures();
    Screen screen = test::ScreenOver(pictures);
};

// Each palette index fills a box with its colour; the buffer's pixels are 0x00RRGGBB.
TEST_F(PrimitivesTest, BoxesTakeTheirColoursFromTheSixteenColourPalette) {
    struct Colour {
        const char* name;
        unsigned red, green, blue;
    };
    // In index order, since the place in this list is the colour number given to FillBox; the
    // names appear just in failure messages.
    const Colour palette[16] = {
        {"black", 0, 0, 0},           {"blue", 0, 0, 255},
        {"green", 0, 255, 0},         {"cyan", 0, 255, 255},
        {"red", 255, 0, 0},           {"magenta", 255, 0, 255},
        {"orange", 255, 128, 0},      {"grey", 128, 128, 128},
        {"dark grey", 64, 64, 64},    {"light blue", 64, 64, 255},
        {"light green", 64, 255, 64}, {"light cyan", 64, 255, 255},
        {"light red", 255, 64, 64},   {"light magenta", 255, 64, 255},
        {"yellow", 255, 255, 64},     {"white", 255, 255, 255},
    };
    // Sixteen boxes of 20 pixels fill the width of 320 exactly; box 15 spans 300 to 320.
    for (int16_t index = 0; index < 16; ++index) {
        FillBox(screen, static_cast<int16_t>(index * 20), 0, static_cast<int16_t>(index * 20 + 20), 10,
                index);
    }
    for (int index = 0; index < 16; ++index) {
        const Colour& want = palette[index];
        // The middle of the box, so that this test does not depend on where exactly its edges
        // fall.
        const Pixel drawn = screen.Buffer().At(index * 20 + 10, 5);
        EXPECT_EQ((drawn >> 16 & 0xFF), want.red) << "colour " << index << ", " << want.name;
        EXPECT_EQ((drawn >> 8 & 0xFF), want.green) << "colour " << index << ", " << want.name;
        EXPECT_EQ((drawn & 0xFF), want.blue) << "colour " << index << ", " << want.name;
    }
}

// `box` is what FillBox is asked for, `filled` what should remain of it after clipping.
struct FillCase {
    const char* name;
    Rect box;
    Rect filled;
};

TEST_F(PrimitivesTest, FillBoxFillsTheRectangleClippedToTheBuffer) {
    // A bottom of 250 is cut to 200, and a left of -20 to 0. The boxes 15 and 16 pixels wide sit
    // on either side of the width where a row starts to be copied, and both must fill exactly
    // their own columns. Empty and reversed boxes draw nothing.
    const FillCase cases[] = {
        {"whole buffer", {0, 0, 320, 200}, {0, 0, 320, 200}},
        {"right 319 keeps the last column", {0, 0, 319, 200}, {0, 0, 319, 200}},
        {"bottom past the buffer", {10, 150, 40, 250}, {10, 150, 40, 200}},
        {"left and top before the buffer", {-20, -5, 8, 3}, {0, 0, 8, 3}},
        {"wide, from before the buffer's left to past its right", {-20, 40, 400, 43}, {0, 40, 320, 43}},
        {"just narrower than a copied row", {100, 60, 115, 90}, {100, 60, 115, 90}},
        {"just as wide as a copied row", {100, 60, 116, 90}, {100, 60, 116, 90}},
        {"one pixel", {176, 16, 177, 17}, {176, 16, 177, 17}},
        {"right equals left", {50, 50, 50, 60}, {0, 0, 0, 0}},
        {"bottom equals top", {50, 50, 60, 50}, {0, 0, 0, 0}},
        {"right before left", {60, 50, 50, 60}, {0, 0, 0, 0}},
        {"wholly outside", {320, 0, 400, 200}, {0, 0, 0, 0}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Wipes the box of the case before, which would otherwise count as pixels outside the new
        // one.
        BeforeDrawing(screen, 0, 0, kScreenWidth, kScreenHeight).All().fill(kUntouched);
        FillBox(screen, c.box.left, c.box.top, c.box.right, c.box.bottom, 14);
        EXPECT_TRUE(OnlyAreaHas(screen, c.filled, colorTable[14]));
    }
}

TEST_F(PrimitivesTest, FillPixelDrawsWhatAOnePixelBoxDraws) {
    // The first and last pixel of the buffer, and one place just past each of its four sides.
    const std::pair<int, int> places[] = {{176, 16}, {0, 0},  {319, 199}, {-1, 5},
                                          {320, 5},  {5, -1}, {5, 200}};
    for (const auto& [x, y] : places) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        BeforeDrawing(screen, 0, 0, kScreenWidth, kScreenHeight).All().fill(kUntouched);
        FillPixel(screen, x, y, 14);
        // For a place outside the buffer this rectangle holds no visible pixel, so the check then
        // asks for an untouched screen.
        EXPECT_TRUE(OnlyAreaHas(screen, {x, y, x + 1, y + 1}, colorTable[14]));
    }
}

// The minimap's block: each pixel as FillPixel draws it, those of kLeavePixel left, clipped to the buffer.
TEST_F(PrimitivesTest, FillPixelBlockDrawsWhatFillPixelDrawsForEachOfItsPixels) {
    constexpr int kColumns = 5, kRows = 4;
    int16_t colours[kColumns * kRows];
    // Entries 3, 10 and 17 are left out, at different columns of the first, third and fourth rows;
    // the others run through the palette, with 16 starting again at 0.
    for (int i = 0; i < kColumns * kRows; ++i)
        colours[i] = static_cast<int16_t>(i % 7 == 3 ? kLeavePixel : i % 16);
    // At (-2, -3) three columns of the last row remain, and at (317, 197) three columns of three
    // rows. The last three places lie wholly outside.
    const std::pair<int, int> places[] = {{176, 16}, {0, 0},    {-2, -3}, {317, 197},
                                          {-5, 10},  {320, 10}, {10, 200}};
    for (const auto& [left, top] : places) {
        SCOPED_TRACE(testing::Message() << left << ", " << top);
        // A fresh screen for each place, drawn pixel by pixel, is the expected picture; it rests
        // on FillPixel being right, which the test before checks.
        Screen byPixel = test::ScreenOver(pictures);
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const int16_t colour = colours[row * kColumns + column];
                // Passing over the pixel leaves the background there, which is what the block must
                // do for the same entry.
                if (colour != kLeavePixel) FillPixel(byPixel, left + column, top + row, colour);
            }
        }
        BeforeDrawing(screen, 0, 0, kScreenWidth, kScreenHeight).All().fill(kUntouched);
        FillPixelBlock(screen, left, top, kColumns, kRows, colours);
        EXPECT_TRUE(screen.Buffer().Pixels() == byPixel.Buffer().Pixels());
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
            // The box asked for ends at 304 and 144, both exclusive, so its last column is 303 and
            // its last row 143, and the right and bottom lines belong there.
            const bool inRect = x >= 176 && x <= 303 && y >= 16 && y <= 143;
            const bool onEdge = inRect && (x == 176 || x == 303 || y == 16 || y == 143);
            ASSERT_EQ(screen.Buffer().At(x, y), onEdge ? colorTable[2] : kUntouched)
                << "at " << x << ", " << y;
        }
    }
}

TEST_F(PrimitivesTest, FrameBoxOfAnEmptyRectangleDrawsNothing) {
    // One box without width and one without height: the sides that still have a length must not be
    // drawn either.
    FrameBox(screen, 40, 40, 40, 80, 15);
    FrameBox(screen, 40, 40, 80, 40, 15);
    EXPECT_TRUE(OnlyAreaHas(screen, {0, 0, 0, 0}, 0));
}

TEST_F(PrimitivesTest, DrawTileCopiesTheTileFromItsPlaceInTheSheet) {
    struct Case {
        int16_t tile;
        int sx, sy;
    };
    // Eight tiles to a row: 7 ends the first row and 8 starts the second; 13 is column 5 of row 1,
    // at (80, 16). All are drawn at one place without a wipe, as each copy covers the one before.
    for (const Case c :
         {Case{0, 0, 0}, Case{7, 112, 0}, Case{8, 0, 16}, Case{13, 80, 16}, Case{31, 112, 48}}) {
        SCOPED_TRACE(c.tile);
        DrawTile(screen, c.tile, 100, 50);
        EXPECT_TRUE(HoldsCopy(screen, 100, 50, pictures.tiles, c.sx, c.sy, 16, 16));
    }
}

TEST_F(PrimitivesTest, DrawTileAtTheBottomRightCornerDrawsItsTopEightRows) {
    DrawTile(screen, 1, 304, 192);
    // The tile fits across, 304 + 16 = 320, but the buffer ends after 8 of its 16 rows.
    EXPECT_TRUE(HoldsCopy(screen, 304, 192, pictures.tiles, 16, 0, 16, 8));
    FillBox(screen, 304, 192, 320, 200, 0);  // then everything else must be untouched
    EXPECT_TRUE(OnlyAreaHas(screen, {304, 192, 320, 200}, 0));
}

TEST_F(PrimitivesTest, CopiesAreClippedOnEverySide) {
    DrawTile(screen, 9, -4, -6);
    // Clipping at the left and top must also move the source: tile 9 starts at (16, 16) in the
    // sheet, and with 4 columns and 6 rows cut off the copy starts at (20, 22) and is 12 by 10.
    EXPECT_TRUE(HoldsCopy(screen, 0, 0, pictures.tiles, 16 + 4, 16 + 6, 12, 10));
    DrawLogo(screen, 200, 190);
    // 120 of the logo's 190 columns fit to the right of x 200, and 10 of its 30 rows below y 190.
    EXPECT_TRUE(HoldsCopy(screen, 200, 190, pictures.logo, 0, 0, 120, 10));
    DrawKanaGlyph(screen, 316, -3, 2, 5);
    // Row 5 starts at 40 in the sheet; the 3 rows above the screen make it 43, leaving 5 rows, and
    // 4 columns fit before x 320.
    EXPECT_TRUE(HoldsCopy(screen, 316, 0, pictures.kana, 16, 43, 4, 5));
}

TEST_F(PrimitivesTest, CopiesAreOpaqueBlackIncluded) {
    // Built at the tile sheet's real size and then blackened, so that tile 5 has its place in it.
    // The other pictures stay empty, since this test draws none of them.
    Pictures black = {test::CoordinatePicture(1, 128, 64), {}, {}, {}};
    black.tiles.pixels.assign(black.tiles.pixels.size(), 0);
    Screen onBlack = test::ScreenOver(black);
    DrawTile(onBlack, 5, 20, 20);
    // If black were treated as transparent, the square would still show the untouched colour.
    EXPECT_TRUE(OnlyAreaHas(onBlack, {20, 20, 36, 36}, 0));
}

TEST_F(PrimitivesTest, DrawKanaGlyphCopiesTheCellAtColumnAndRow) {
    DrawKanaGlyph(screen, 32, 44, 4, 10);
    // The last cell of the sheet: 4 * 8 = 32 across and 10 * 8 = 80 down.
    EXPECT_TRUE(HoldsCopy(screen, 32, 44, pictures.kana, 32, 80, 8, 8));
    DrawKanaGlyph(screen, 40, 44, 0, 0);
    EXPECT_TRUE(HoldsCopy(screen, 40, 44, pictures.kana, 0, 0, 8, 8));
}

TEST_F(PrimitivesTest, DrawLogoCopiesTheWholeLogo) {
    DrawLogo(screen, 62, 62);
    EXPECT_TRUE(HoldsCopy(screen, 62, 62, pictures.logo, 0, 0, 190, 30));
    // The nearest pixels to the left, to the right and below: the logo covers columns 62 to 251
    // and rows 62 to 91.
    EXPECT_EQ(screen.Buffer().At(61, 62), kUntouched);
    EXPECT_EQ(screen.Buffer().At(62 + 190, 62), kUntouched);
    EXPECT_EQ(screen.Buffer().At(62, 62 + 30), kUntouched);
}

TEST_F(PrimitivesTest, SelectTextColorStoresTheIndex) {
    SelectTextColor(screen, 4);
    EXPECT_EQ(screen.textColor, 4);
    // Choosing a colour must not draw anything by itself.
    EXPECT_TRUE(OnlyAreaHas(screen, {0, 0, 0, 0}, 0));
}

}  // namespace
}  // namespace krast
