// Drawing put off while nobody sees the picture: the play view's tiles of a quick replay.
#include "screen/deferred_tiles.h"

#include <utility>

#include "screen/english_message.h"
#include "screen/kana_message.h"
#include "screen/primitives.h"

namespace krast {

void BeginDeferredTiles(Screen& screen, int left, int top, int right, int bottom) {
    DeferredTiles& d = screen.deferred;
    if (d.pending && (d.left < left || d.top < top || d.right > right || d.bottom > bottom)) {
        DrawDeferredTiles(screen);  // the new list would not cover all of the old one's area
    }
    d.pending = true;
    d.drawCodes = nullptr;
    d.message = nullptr;  // the view covers its box
    d.left = left;
    d.top = top;
    d.right = right;
    d.bottom = bottom;
    d.count = 0;
}

std::array<int16_t, DeferredTiles::kMaxCodes>& BeginDeferredDrawing(Screen& screen, int left, int top,
                                                                    int right, int bottom,
                                                                    DeferredTiles::DrawCodes draw) {
    BeginDeferredTiles(screen, left, top, right, bottom);
    screen.deferred.drawCodes = draw;
    return screen.deferred.codes;
}

void DeferTileSlowly(Screen& screen, int32_t tile, int16_t x, int16_t y) {
    DeferredTiles& d = screen.deferred;
    if (d.count == DeferredTiles::kMaxTiles || !TileCoversItsSquare(tile) || d.drawCodes)
        DrawDeferredTiles(screen);
    if (!d.pending) {  // no list (or a full one, now drawn): drawn at once
        DrawTileOrWhiteSquare(screen, tile, x, y);
        return;
    }
    d.tiles[static_cast<size_t>(d.count++)] = {tile, x, y};
}

bool DeferMessage(Screen& screen, const char* message, MessageLanguage language, int left, int top, int right,
                  int bottom) {
    DeferredTiles& d = screen.deferred;
    if (!d.pending || left < d.left || top < d.top || right > d.right || bottom > d.bottom) return false;
    // The box covers the one before wholly, so only the last is kept.
    d.message = message;
    d.messageLanguage = language;
    d.kanaRowBefore = screen.kanaRow;
    if (language == MessageLanguage::Japanese) screen.kanaRow = KanaRowAfter(message, screen.kanaRow);
    return true;
}

void DrawDeferredMessage(Screen& screen) {
    DeferredTiles& d = screen.deferred;
    const char* message = std::exchange(d.message, nullptr);
    if (!message) return;
    if (d.messageLanguage == MessageLanguage::English) {
        DrawEnglishMessage(screen, message);
        return;
    }
    const int16_t after = screen.kanaRow;
    screen.kanaRow = d.kanaRowBefore;
    DrawKanaMessage(screen, message);
    screen.kanaRow = after;
}

}  // namespace krast
