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

}  // namespace krast
