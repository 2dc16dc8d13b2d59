// Palette and the drawing primitives of the back buffer. Every copy is opaque and clipped to the buffer.
#pragma once

#include <array>
#include <cstdint>

#include "screen/back_buffer.h"

namespace krast {

// Draws the tiles put off (deferred_tiles.h) now, if any, and a kept drawing's put-off part.
void DrawDeferredTiles(Screen& screen);
// Something drawing is put off: the picture is not yet as drawn.
inline bool DrawingPutOff(const Screen& screen) {
    return screen.deferred.pending || screen.kept.pending;
}

// The one way to the screen's pixels: called before drawing into left <= x < right, top <= y < bottom,
// it draws the pending tiles beneath first, forgets the kept drawings there, changes the buffer's version
// and hands out its pixels.
inline PixelsDrawn BeforeDrawing(Screen& screen, int left, int top, int right, int bottom) {
    const DeferredTiles& d = screen.deferred;
    if (d.pending && left < d.right && d.left < right && top < d.bottom && d.top < bottom) {
        DrawDeferredTiles(screen);
    }
    for (KeptDrawing* k : {&screen.kept, &screen.minimapKept}) {
        if (k->valid && left < k->right && k->left < right && top < k->bottom && k->top < bottom) {
            if (k->pending) k->drawPending(screen);  // what it put off, beneath the new drawing
            k->valid = false;
        }
    }
    return screen.buffer_.Draw();
}

// The sixteen-colour palette used by box fills and the text colour choice.
extern const std::array<Pixel, 16> colorTable;

// Opaque copy of the w by h area at (sx, sy) of `picture` to (x, y), clipped to the picture and the buffer.
void CopyPictureArea(Screen& screen, const Picture& picture, int sx, int sy, int w, int h, int x, int y);
// Fills left <= x < right, top <= y < bottom with palette colour `colour`.
void FillBox(Screen& screen, int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t colour);
// One pixel, as FillBox(x, y, x + 1, y + 1) draws it.
void FillPixel(Screen& screen, int x, int y, int16_t colour);
// A block of `columns` by `rows` pixels from (left, top), each as FillPixel draws it, colours row by row;
// a pixel whose colour is kLeavePixel is left as it is. The minimap's block around the hero, every turn.
constexpr int16_t kLeavePixel = -1;
void FillPixelBlock(Screen& screen, int left, int top, int columns, int rows, const int16_t* colours);
// A block of pixels wholly inside the buffer, given column by column (inline: a block of a known size
// is copied without a loop).
inline void CopyPixelColumns(Screen& screen, int left, int top, int columns, int rows, const Pixel* from) {
    const PixelsDrawn pixels = BeforeDrawing(screen, left, top, left + columns, top + rows);
    for (int column = 0; column < columns; ++column) {
        Pixel* to = &pixels.At(left + column, top);
        for (int row = 0; row < rows; ++row) to[row * kScreenWidth] = *from++;
    }
}
// One-pixel outline along the inside edge of the same rectangle.
void FrameBox(Screen& screen, int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t colour);
void ClearScreen(Screen& screen);
// Tile n of the tile sheet (0 to 31) with its top-left corner at (x, y).
void DrawTile(Screen& screen, int16_t tile, int16_t x, int16_t y);
// Tile n at (x, y) now, or for DeferredTiles::kWhiteSquare a 16 by 16 white square there.
void DrawTileOrWhiteSquare(Screen& screen, int32_t tile, int16_t x, int16_t y);
// The kana sheet's 8 by 8 cell at (column, row).
void DrawKanaGlyph(Screen& screen, int16_t x, int16_t y, int16_t column, int16_t row);
void DrawLogo(Screen& screen, int16_t x, int16_t y);
void SelectTextColor(Screen& screen, int32_t colour);

}  // namespace krast
