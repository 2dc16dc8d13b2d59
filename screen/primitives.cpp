// Palette and the drawing primitives of the back buffer.
#include "screen/primitives.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "screen/deferred_tiles.h"

namespace krast {

// Draws copies of sheet areas, filled boxes and single pixels into the back buffer.
// CopyPictureArea, FillBox, FillPixel and FillPixelBlock write the pixels, and the other drawing
// functions go through them. Each of these four calls BeforeDrawing first, which may draw the
// pending tiles by coming back through DrawTile and FillBox; that nesting ends because the list is
// marked as not pending before its tiles are drawn.
const std::array<Pixel, 16> colorTable = {
    0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFF8000, 0x808080,
    0x404040, 0x4040FF, 0x40FF40, 0x40FFFF, 0xFF4040, 0xFF40FF, 0xFFFF40, 0xFFFFFF,
};

namespace {

// From this width on, a box's rows are copied from its first rather than filled one by one.
constexpr int kCopiedFillWidth = 16;

// The mask keeps any colour inside the table: 17 gives entry 1, and -1 gives entry 15.
Pixel PaletteColour(int16_t colour) {
    return colorTable[static_cast<size_t>(colour) & 15];
}

// The rows of a copy kWidth pixels wide: a tile's or a glyph's, copied inline, as drawing is most of a
// replay's time.
template <int kWidth>
void CopyRows(const Pixel* from, int pitch, Pixel* to, int rows) {
    for (int row = 0; row < rows; ++row, from += pitch, to += kScreenWidth) {
        std::memcpy(to, from, kWidth * sizeof(Pixel));
    }
}

}  // namespace

void CopyPictureArea(Screen& screen, const Picture& picture, int sx, int sy, int w, int h, int x, int y) {
    const PixelsDrawn pixels = BeforeDrawing(screen, x, y, x + w, y + h);
    // Clip the area to the picture, then to the buffer, moving source and target together.
    const int left = std::max({0, -sx, -x}), top = std::max({0, -sy, -y});
    const int right = std::min({w, picture.width - sx, kScreenWidth - x});
    const int bottom = std::min({h, picture.height - sy, kScreenHeight - y});
    if (right <= left || bottom <= top) return;
    const int width = right - left, rows = bottom - top;
    const Pixel* from = &picture.pixels[static_cast<size_t>(sy + top) * picture.width + sx + left];
    Pixel* to = &pixels.At(x + left, y + top);
    if (width == 16) {
        CopyRows<16>(from, picture.width, to, rows);
    } else if (width == 8) {
        CopyRows<8>(from, picture.width, to, rows);
    } else {
        for (int row = 0; row < rows; ++row, from += picture.width, to += kScreenWidth) {
            std::copy_n(from, width, to);
        }
    }
}

void FillBox(Screen& screen, int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t colour) {
    const PixelsDrawn pixels = BeforeDrawing(screen, left, top, right, bottom);
    const int x0 = std::max<int>(left, 0), x1 = std::min<int>(right, kScreenWidth);
    const int y0 = std::max<int>(top, 0), y1 = std::min<int>(bottom, kScreenHeight);
    if (x1 <= x0 || y1 <= y0) return;
    const int width = x1 - x0;
    const Pixel pixel = PaletteColour(colour);
    if (width < kCopiedFillWidth) {  // a narrow box, as an outline's sides
        for (int y = y0; y < y1; ++y) std::fill_n(&pixels.At(x0, y), width, pixel);
        return;
    }
    // A wide box's other rows are copies of its first: a whole screen (each floor's) fills at a copy's speed.
    const Pixel* first = &pixels.At(x0, y0);
    std::fill_n(&pixels.At(x0, y0), width, pixel);
    for (int y = y0 + 1; y < y1; ++y) {
        std::memcpy(&pixels.At(x0, y), first, static_cast<size_t>(width) * sizeof(Pixel));
    }
}

void FillPixel(Screen& screen, int x, int y, int16_t colour) {
    const PixelsDrawn pixels = BeforeDrawing(screen, x, y, x + 1, y + 1);
    if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) pixels.At(x, y) = PaletteColour(colour);
}

void FillPixelBlock(Screen& screen, int left, int top, int columns, int rows, const int16_t* colours) {
    const PixelsDrawn pixels = BeforeDrawing(screen, left, top, left + columns, top + rows);
    // Clipped to the buffer once for the whole block.
    const int firstColumn = std::max(0, -left), endColumn = std::min(columns, kScreenWidth - left);
    const int firstRow = std::max(0, -top), endRow = std::min(rows, kScreenHeight - top);
    if (endColumn <= firstColumn) return;
    for (int row = firstRow; row < endRow; ++row) {
        const int16_t* from = colours + row * columns + firstColumn;
        Pixel* to = &pixels.At(left + firstColumn, top + row);
        for (int column = 0; column < endColumn - firstColumn; ++column) {
            if (from[column] != kLeavePixel) to[column] = PaletteColour(from[column]);
        }
    }
}

void FrameBox(Screen& screen, int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t colour) {
    // Without this test an empty rectangle could still leave marks: with left and right both 10,
    // the left edge would fill column 10.
    if (right <= left || bottom <= top) return;
    FillBox(screen, left, top, right, static_cast<int16_t>(top + 1), colour);
    FillBox(screen, left, static_cast<int16_t>(bottom - 1), right, bottom, colour);
    FillBox(screen, left, top, static_cast<int16_t>(left + 1), bottom, colour);
    FillBox(screen, static_cast<int16_t>(right - 1), top, right, bottom, colour);
}

void ClearScreen(Screen& screen) {
    FillBox(screen, 0, 0, kScreenWidth, kScreenHeight, 0);
}

// The sheet holds eight tiles to a row: tile 11 is at column 3, row 1, so its source corner is
// (48, 16).
void DrawTile(Screen& screen, int16_t tile, int16_t x, int16_t y) {
    CopyPictureArea(screen, screen.pictures->tiles, (tile % 8) * 16, (tile / 8) * 16, 16, 16, x, y);
}

void DrawKanaGlyph(Screen& screen, int16_t x, int16_t y, int16_t column, int16_t row) {
    CopyPictureArea(screen, screen.pictures->kana, column * 8, row * 8, 8, 8, x, y);
}

void DrawLogo(Screen& screen, int16_t x, int16_t y) {
    const Picture& logo = screen.pictures->logo;
    CopyPictureArea(screen, logo, 0, 0, logo.width, logo.height, x, y);
}

// The tiles put off while nobody sees the picture (deferred_tiles.h), drawn.
void DrawTileOrWhiteSquare(Screen& screen, int32_t tile, int16_t x, int16_t y) {
    if (tile == DeferredTiles::kWhiteSquare) {
        FillBox(screen, x, y, static_cast<int16_t>(x + 16), static_cast<int16_t>(y + 16), 15);
    } else {
        DrawTile(screen, static_cast<int16_t>(tile), x, y);
    }
}

void DrawDeferredTiles(Screen& screen) {
    DeferredTiles& d = screen.deferred;
    if (d.pending) {
        d.pending = false;  // before drawing: the draws below must not come back here
        for (int i = 0; i < d.count; ++i) {
            const DeferredTiles::Tile& t = d.tiles[static_cast<size_t>(i)];
            DrawTileOrWhiteSquare(screen, t.tile, t.x, t.y);
        }
        d.count = 0;
        if (const DeferredTiles::DrawCodes draw = std::exchange(d.drawCodes, nullptr)) draw(screen, d.codes);
        DrawDeferredMessage(screen);
    }
    if (screen.kept.pending) screen.kept.drawPending(screen);
}

// Affects only text printed afterwards; box and pixel fills take their colour as an argument.
void SelectTextColor(Screen& screen, int32_t colour) {
    screen.textColor = static_cast<int16_t>(colour);
}

}  // namespace krast
