// The text console: cursor, invisible column 0, wrapping, the once-per-call scroll and the colour bands.
#include <gtest/gtest.h>

#include <string>

#include "screen/primitives.h"
#include "screen/text_console.h"
#include "screen_test_pictures.h"

namespace krast {
namespace {

using test::kUntouched;

// Checks what PrintText does to the pixels and the cursor from chosen start positions, strings and
// colours. The screen starts in one known colour and no two font pixels are alike, so a drawn cell
// tells which glyph and band it came from. SetTextPos counts from 1: column c of row r begins at
// pixel (c * 8 - 8, r * 8 - 8), which puts column 0 just left of the picture.
class TextConsoleTest : public ::testing::Test {
  protected:
    // The 8 by 8 cell at (x, y) holds the glyph of `code` in `band`.
    bool HoldsGlyph(int x, int y, int code, int band) const {
        // The sheet has 16 glyphs to a row and 64 pixel rows to a band: 'A' is 65, so it starts at
        // x = 8, y = 32, and in band 5 at y = 352.
        return test::HoldsCopy(screen, x, y, pictures.font, code % 16 * 8, code / 16 * 8 + band * 64, 8, 8);
    }
    // No pixel outside the listed cells changed.
    ::testing::AssertionResult UntouchedBesides(std::initializer_list<std::pair<int, int>> cells) const {
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                bool inCell = false;
                for (auto [cx, cy] : cells)
                    inCell = inCell || (x >= cx && x < cx + 8 && y >= cy && y < cy + 8);
                if (!inCell && screen.Buffer().At(x, y) != kUntouched) {
                    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") changed";
                }
            }
        }
        return ::testing::AssertionSuccess();
    }
    // Gives every row of pixels its own colour, to follow the scroll.
    void PaintRows() {
        const PixelsDrawn pixels = BeforeDrawing(screen, 0, 0, kScreenWidth, kScreenHeight);
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) pixels.At(x, y) = 0xA00000 + static_cast<Pixel>(y);
        }
    }
    bool ScrolledOnce() const {
        for (int y = 0; y < kScreenHeight; ++y) {
            // Row y must hold what was painted 8 rows below it, so row 0 is 0xA00008; the rows
            // from 192 on must be black.
            const Pixel want = y < 192 ? 0xA00000 + static_cast<Pixel>(y + 8) : 0;
            for (int x = 0; x < kScreenWidth; ++x) {
                if (screen.Buffer().At(x, y) != want) return false;
            }
        }
        return true;
    }

    // The screen keeps a pointer to these pictures, so they are declared first: built before it
    // and destroyed after it.
    Pictures pictures = test::CoordinatePictures();
    Screen screen = test::ScreenOver(pictures);
};

TEST_F(TextConsoleTest, StartsAtColumnZeroRowZeroInWhite) {
    const Screen fresh;
    EXPECT_EQ(fresh.textCol, 0);
    EXPECT_EQ(fresh.textRow, 0);
    EXPECT_EQ(fresh.textColor, 15);
}

TEST_F(TextConsoleTest, PrintsFromColumnOneAndMovesToColumnZeroOfTheNextRow) {
    SetTextPos(screen, 1, 1);
    PrintText(screen, "AB");
    EXPECT_TRUE(HoldsGlyph(0, 0, 'A', 0));
    EXPECT_TRUE(HoldsGlyph(8, 0, 'B', 0));
    EXPECT_TRUE(UntouchedBesides({{0, 0}, {8, 0}}));
    EXPECT_EQ(screen.textCol, 0);
    EXPECT_EQ(screen.textRow, 2);
}

TEST_F(TextConsoleTest, AStringRightAfterAnotherLosesItsFirstCharacter) {
    SetTextPos(screen, 1, 1);
    PrintText(screen, "AB");
    // The cursor stands at column 0 of row 2, so 'C' falls at x = -8, out of sight, and 'D' lands
    // at x = 0, y = 8.
    PrintText(screen, "CD");
    EXPECT_TRUE(HoldsGlyph(0, 8, 'D', 0));
    EXPECT_TRUE(UntouchedBesides({{0, 0}, {8, 0}, {0, 8}}));
    EXPECT_EQ(screen.textCol, 0);
    EXPECT_EQ(screen.textRow, 3);
}

TEST_F(TextConsoleTest, FortyOneCharactersWrapToTheInvisibleColumnOfTheNextRow) {
    SetTextPos(screen, 1, 3);
    const std::string text = std::string(40, 'x') + "y";
    PrintText(screen, text.c_str());
    for (int column = 1; column <= 40; ++column)
        EXPECT_TRUE(HoldsGlyph(column * 8 - 8, 16, 'x', 0)) << column;
    // The 'y' went to column 0 of row 4, so nothing may show from y = 24 on.
    for (int y = 24; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x)
            ASSERT_EQ(screen.Buffer().At(x, y), kUntouched) << x << ", " << y;
    }
    EXPECT_EQ(screen.textCol, 0);
    EXPECT_EQ(screen.textRow, 5);
}

TEST_F(TextConsoleTest, AnEmptyStringOnTheLastRowOnlyScrolls) {
    PaintRows();
    SetTextPos(screen, 1, 25);
    PrintText(screen, "");
    EXPECT_TRUE(ScrolledOnce());
    EXPECT_EQ(screen.textCol, 0);
    EXPECT_EQ(screen.textRow, 26);
}

TEST_F(TextConsoleTest, BelowTheLastRowEachCallScrollsOnceAndPrintsOnTheBottomRow) {
    SetTextPos(screen, 1, 25);
    PrintText(screen, "");
    PaintRows();
    PrintText(screen, "Z");  // at column 0: scrolled, drawn at x = -8
    EXPECT_TRUE(ScrolledOnce());
    EXPECT_EQ(screen.textCol, 0);
    EXPECT_EQ(screen.textRow, 26);

    SetTextPos(screen, 3, 90);  // far below: still one scroll
    PaintRows();
    PrintText(screen, "Q");
    EXPECT_TRUE(HoldsGlyph(16, 192, 'Q', 0));
    // Blackens the glyph just checked, as ScrolledOnce expects an empty bottom row.
    FillBox(screen, 16, 192, 24, 200, 0);
    EXPECT_TRUE(ScrolledOnce());
    EXPECT_EQ(screen.textRow, 26);
}

TEST_F(TextConsoleTest, WrappingOnTheLastRowDoesNotScroll) {
    SetTextPos(screen, 40, 24);
    // The call begins above the last row: 'a' fills column 40, 'b' wraps to the hidden column 0 of
    // row 25 and 'c' follows at column 1. A scroll would have moved 'a' up to y = 176.
    PrintText(screen, "abc");
    EXPECT_TRUE(HoldsGlyph(312, 184, 'a', 0));
    EXPECT_TRUE(HoldsGlyph(0, 192, 'c', 0));
    EXPECT_TRUE(UntouchedBesides({{312, 184}, {0, 192}}));
    EXPECT_EQ(screen.textRow, 26);
}

TEST_F(TextConsoleTest, ColumnsPastTheRightEdgeDrawNothing) {
    SetTextPos(screen, 41, 2);
    PrintText(screen, "ab");
    EXPECT_TRUE(UntouchedBesides({}));
}

TEST_F(TextConsoleTest, EachColourPrintsFromItsBand) {
    const int bandOfColour[16] = {0, 2, 5, 6, 1, 7, 4, 0, 0, 0, 0, 0, 0, 0, 3, 0};
    for (int colour = 0; colour < 16; ++colour) {
        SelectTextColor(screen, colour);
        SetTextPos(screen, 5, 5);
        PrintText(screen, "M");
        EXPECT_TRUE(HoldsGlyph(32, 32, 'M', bandOfColour[colour])) << "colour " << colour;
    }
}

TEST_F(TextConsoleTest, BytesAboveSevenBitsStayInsideTheSheet) {
    SelectTextColor(screen, 5);  // the last band: such codes would reach past the sheet
    SetTextPos(screen, 1, 1);
    // In band 7, code 0x80 would start at 8 * 8 + 7 * 64 = 512, the first row past the sheet's
    // 512.
    PrintText(screen, "\xFF\x80");
    EXPECT_EQ(screen.textRow, 2);
}

}  // namespace
}  // namespace krast
