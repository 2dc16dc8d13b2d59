// Drawing put off while nobody sees the picture. A quick replay (continuing a saved session) shows
// only its last frame, and the play view is drawn over whole at every turn: its tiles are kept as a
// list instead of drawn, and a newer view replaces the list undrawn. Any draw into their area, or a
// look at the picture, draws them first, so the picture is the same, pixel for pixel, as drawn at once.
#pragma once

#include <cstdint>

#include "screen/back_buffer.h"

namespace krast {

// Starts a list of tiles that will cover left <= x < right, top <= y < bottom wholly, in place of the
// pending one, which covers the same area and is dropped undrawn.
void BeginDeferredTiles(Screen& screen, int left, int top, int right, int bottom);
// Adds tile n at (x, y) to the list, or kWhiteSquare for a 16 by 16 white square there.
void DeferTile(Screen& screen, int32_t tile, int16_t x, int16_t y);
// Tile n at (x, y) now, or for kWhiteSquare a 16 by 16 white square there.
void DrawTileOrWhiteSquare(Screen& screen, int32_t tile, int16_t x, int16_t y);
// Draws the pending tiles now, if any.
void DrawDeferredTiles(Screen& screen);
// Called before drawing into left <= x < right, top <= y < bottom: the pending tiles beneath go first,
// and the buffer's version changes.
inline void BeforeDrawing(Screen& screen, int left, int top, int right, int bottom) {
    MarkDrawn(screen.buffer);
    const DeferredTiles& d = screen.deferred;
    if (d.pending && left < d.right && d.left < right && top < d.bottom && d.top < bottom) {
        DrawDeferredTiles(screen);
    }
}

}  // namespace krast
