// Drawing put off while nobody sees the picture: the play view's tiles of a quick replay.
#include "screen/deferred_tiles.h"

#include "screen/primitives.h"

namespace krast {

void BeginDeferredTiles(Screen& screen, int left, int top, int right, int bottom) {
    DeferredTiles& d = screen.deferred;
    if (d.pending && (d.left < left || d.top < top || d.right > right || d.bottom > bottom)) {
        DrawDeferredTiles(screen);  // the new list would not cover all of the old one's area
    }
    d.pending = true;
    d.left = left;
    d.top = top;
    d.right = right;
    d.bottom = bottom;
    d.count = 0;
}

void DeferTileSlowly(Screen& screen, int32_t tile, int16_t x, int16_t y) {
    DeferredTiles& d = screen.deferred;
    if (d.count == DeferredTiles::kMaxTiles || !TileCoversItsSquare(tile)) DrawDeferredTiles(screen);
    if (!d.pending) {  // no list (or a full one, now drawn): drawn at once
        DrawTileOrWhiteSquare(screen, tile, x, y);
        return;
    }
    d.tiles[static_cast<size_t>(d.count++)] = {tile, x, y};
}

void DrawTileOrWhiteSquare(Screen& screen, int32_t tile, int16_t x, int16_t y) {
    if (tile == DeferredTiles::kWhiteSquare) {
        FillBox(screen, x, y, static_cast<int16_t>(x + 16), static_cast<int16_t>(y + 16), 15);
    } else {
        DrawTile(screen, static_cast<int16_t>(tile), x, y);
    }
}

void DrawDeferredTiles(Screen& screen) {
    DeferredTiles& d = screen.deferred;
    if (!d.pending) return;
    d.pending = false;  // before drawing: the draws below must not come back here
    for (int i = 0; i < d.count; ++i) {
        const DeferredTiles::Tile& t = d.tiles[static_cast<size_t>(i)];
        DrawTileOrWhiteSquare(screen, t.tile, t.x, t.y);
    }
    d.count = 0;
}

}  // namespace krast
