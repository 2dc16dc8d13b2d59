// Drawing put off while nobody sees the picture. A quick replay (continuing a saved session) shows
// only its last frame, and the play view is drawn over whole at every turn: its tiles are kept as a
// list instead of drawn, and a newer view replaces the list undrawn. Any draw into their area, or a
// look at the picture, draws them first, so the picture is the same, pixel for pixel, as drawn at once.
// A kept drawing (the status lines) is skipped instead while its inputs stay the same and nothing else
// has drawn over it, or drawn again only in the parts whose inputs changed (game/status_lines.h).
#pragma once

#include <cstdint>

#include "screen/back_buffer.h"
#include "screen/primitives.h"  // DrawDeferredTiles: the list drawn now

namespace krast {

// Starts a list of tiles that will cover left <= x < right, top <= y < bottom wholly, in place of the
// pending one, which covers the same area and is dropped undrawn.
void BeginDeferredTiles(Screen& screen, int left, int top, int right, int bottom);
// Starts, as BeginDeferredTiles, a drawing that `draw` makes from the codes returned, to be filled now.
std::array<int16_t, DeferredTiles::kMaxCodes>& BeginDeferredDrawing(Screen& screen, int left, int top,
                                                                    int right, int bottom,
                                                                    DeferredTiles::DrawCodes draw);
// A message box (kana_message.h, english_message.h) that lies wholly over the pending tiles joins them: drawn
// with them, or never when a newer view replaces them. True when it did (the kana sheet row it selects is
// set at once); false: draw it now.
bool DeferMessage(Screen& screen, const char* message, MessageLanguage language, int left, int top, int right,
                  int bottom);
// Draws the message put off over the tiles, once they are drawn.
void DrawDeferredMessage(Screen& screen);
// A tile outside the sheet draws nothing and so would not cover its square.
inline bool TileCoversItsSquare(int32_t tile) {
    return tile == DeferredTiles::kWhiteSquare || (tile >= 0 && tile < 32);
}
// DeferTile when the tile cannot simply join the list: drawn with the list, or at once.
void DeferTileSlowly(Screen& screen, int32_t tile, int16_t x, int16_t y);
// Adds tile n at (x, y) to the list, or kWhiteSquare for a 16 by 16 white square there; with no list, a
// full one, or a tile that would not cover its square, the list is drawn first.
inline void DeferTile(Screen& screen, int32_t tile, int16_t x, int16_t y) {
    DeferredTiles& d = screen.deferred;
    if (d.pending && !d.drawCodes && d.count < DeferredTiles::kMaxTiles && TileCoversItsSquare(tile)) {
        d.tiles[static_cast<size_t>(d.count++)] = {tile, x, y};
    } else {
        DeferTileSlowly(screen, tile, x, y);
    }
}
}  // namespace krast
