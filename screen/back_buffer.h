// The 320 by 200 picture everything is drawn into, and the pictures drawn from.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "screen/message_language.h"

namespace krast {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;

// 0x00RRGGBB.
using Pixel = uint32_t;

struct BackBuffer {
    std::array<Pixel, kScreenWidth * kScreenHeight> pixels{};
    // Changes whenever something is drawn (MarkDrawn): two buffers with the same version hold the same
    // picture, so a host tells a frame drawn since the last one it showed without comparing pixels.
    // Version 0 is the black buffer never drawn into.
    uint64_t version = 0;

    Pixel& At(int x, int y) { return pixels[y * kScreenWidth + x]; }
    Pixel At(int x, int y) const { return pixels[y * kScreenWidth + x]; }
};

// Called before anything is drawn into `buffer` (BeforeDrawing does it for every drawing primitive).
// Each thread hands out its own series of versions, so no two drawings share one.
inline void MarkDrawn(BackBuffer& buffer) {
    static std::atomic<uint64_t> threadsSoFar{0};
    thread_local uint64_t next = 0;
    if (next == 0) next = (threadsSoFar.fetch_add(1, std::memory_order_relaxed) + 1) << 40;
    buffer.version = next++;
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;  // row by row

    Pixel At(int x, int y) const { return pixels[y * width + x]; }
};

// The four pictures of the game: tile sheet, title logo, 8 by 8 font sheet and kana sheet.
struct Pictures {
    Picture tiles;  // 128 by 64, 32 tiles of 16 by 16
    Picture logo;   // 190 by 30
    Picture font;   // 128 by 512, eight colour bands
    Picture kana;   // 41 by 89, 11 rows by 5 columns of 8 by 8 cells
};

// The pictures built into the program, decoded once on first use.
const Pictures& GamePictures();

// Tiles whose drawing is put off while nobody sees the picture (see deferred_tiles.h).
struct DeferredTiles {
    struct Tile {
        int32_t tile;  // the tile sheet's tile, or kWhiteSquare: the area filled white
        int16_t x, y;
    };
    // Beyond every 16-bit number, so no tile number a game value holds can be taken for it.
    static constexpr int32_t kWhiteSquare = 0x10000;
    static constexpr int kMaxTiles = 2 * 9 * 9;  // the view: a terrain and an object tile a cell

    bool pending = false;
    int left = 0, top = 0, right = 0, bottom = 0;  // the area the tiles cover wholly
    int count = 0;
    std::array<Tile, kMaxTiles> tiles{};
};

// A part of the picture known to hold what one drawing made from `inputs` left there, and the text cursor
// that drawing left: while nobody sees the picture, drawing it again from the same inputs can be skipped,
// and one from other inputs may draw only what they change. Any other draw into its area forgets it (see
// BeforeDrawing).
struct KeptDrawing {
    static constexpr int kMaxInputs = 24;
    bool valid = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    std::array<int16_t, kMaxInputs> inputs{};
    int16_t textCol = 0, textRow = 0;
};

// The back buffer with the text console's cursor and colour.
struct Screen {
    BackBuffer buffer;
    const Pictures* pictures = nullptr;
    int16_t textCol = 0;
    int16_t textRow = 0;
    int16_t textColor = 15;
    int16_t kanaRow = 0;  // the kana sheet row last selected by a message
    // How messages are shown: a choice of the player's, never part of the game's state or its dump.
    MessageLanguage messageLanguage = MessageLanguage::Japanese;
    DeferredTiles deferred;
    KeptDrawing kept;
};

}  // namespace krast
