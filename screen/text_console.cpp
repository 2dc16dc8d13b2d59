// The 40 by 25 text console printed with the 8 by 8 font sheet.
#include "screen/text_console.h"

#include <algorithm>
#include <cstring>

#include "screen/primitives.h"

namespace krast {

namespace {

// Draws strings into the back buffer as 8 by 8 glyphs copied from the font picture, at a cursor
// and in a colour that both live in the Screen. PrintAt sets the cursor and then prints. PrintText
// scrolls first if the cursor is too low, and moves the cursor on with each glyph.
constexpr int kBottomRow = 25;
constexpr int kLastColumn = 40;

// A colour without a case here falls back to band 0. Each band is 64 pixels high, so colour 2
// (band 5) starts at y = 320 of the font sheet.
int BandOfColour(int16_t colour) {
    switch (colour) {
        case 1:
            return 2;
        case 2:
            return 5;
        case 3:
            return 6;
        case 4:
            return 1;
        case 5:
            return 7;
        case 6:
            return 4;
        case 14:
            return 3;
        default:
            return 0;
    }
}

void ScrollUpOneRow(Screen& screen) {
    ScreenPixels& pixels = BeforeDrawing(screen, 0, 0, kScreenWidth, kScreenHeight).All();
    // The destination lies before the source, so a forward copy of the overlapping range is sound.
    std::copy(pixels.begin() + 8 * kScreenWidth, pixels.end(), pixels.begin());
    // The copy leaves the old bottom row in place, so it has to be blanked; row 25 starts at 25 *
    // 8 - 8 = 192.
    FillBox(screen, 0, 192, kScreenWidth, kScreenHeight, 0);
}

}  // namespace

void SetTextPos(Screen& screen, int16_t column, int16_t row) {
    screen.textCol = column;
    screen.textRow = row;
}

void PrintText(Screen& screen, const char* text) {
    if (screen.textRow >= kBottomRow) {
        ScrollUpOneRow(screen);
        // A cursor far below the console also scrolls just one row and lands on row 25.
        screen.textRow = kBottomRow;
    }
    const int band = BandOfColour(screen.textColor);
    for (const char* p = text; *p != '\0'; ++p) {
        // Unsigned, because a negative char would give a negative sheet position. 'A' (65) is cell
        // column 1, row 4, so (8, 32) within its band.
        const uint8_t code = static_cast<uint8_t>(*p);
        CopyPictureArea(screen, screen.pictures->font, code % 16 * 8, code / 16 * 8 + band * 64, 8, 8,
                        screen.textCol * 8 - 8, screen.textRow * 8 - 8);
        ++screen.textCol;
        if (screen.textCol > kLastColumn) {
            screen.textCol = 0;
            ++screen.textRow;
        }
    }
    screen.textCol = 0;
    ++screen.textRow;
}

void PrintAt(Screen& screen, int column, int row, const char* text) {
    SetTextPos(screen, static_cast<int16_t>(column), static_cast<int16_t>(row));
    PrintText(screen, text);
}

}  // namespace krast
