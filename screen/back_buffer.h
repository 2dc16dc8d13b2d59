// The 320 by 200 picture everything is drawn into, and the pictures drawn from.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "screen/message_language.h"

namespace krast {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;

// 0x00RRGGBB.
using Pixel = uint32_t;

constexpr size_t kScreenPixels = size_t{kScreenWidth} * kScreenHeight;
using ScreenPixels = std::array<Pixel, kScreenPixels>;

// Where a drawing writes: a buffer's pixels, whose version has changed for it (BackBuffer::Draw).
class PixelsDrawn {
  public:
    Pixel& At(int x, int y) const { return pixels_[static_cast<size_t>(y * kScreenWidth + x)]; }
    ScreenPixels& All() const { return pixels_; }

  private:
    friend class BackBuffer;
    explicit PixelsDrawn(ScreenPixels& pixels) : pixels_(pixels) {}
    ScreenPixels& pixels_;
};

class BackBuffer {
  public:
    Pixel At(int x, int y) const { return pixels_[static_cast<size_t>(y * kScreenWidth + x)]; }
    const ScreenPixels& Pixels() const { return pixels_; }
    // Changes whenever something is drawn: two buffers with the same version hold the same picture, so
    // a host tells a frame drawn since the last one it showed without comparing pixels. Version 0 is the
    // black buffer never drawn into.
    uint64_t Version() const { return version_; }

    // The pixels, to draw into them: the one way to change them, so the version always follows. The
    // game's screen hands its buffer's out only through BeforeDrawing (primitives.h).
    PixelsDrawn Draw() {
        // Each thread hands out its own series of versions, so no two drawings share one.
        static std::atomic<uint64_t> threadsSoFar{0};
        thread_local uint64_t next = 0;
        if (next == 0) next = (threadsSoFar.fetch_add(1, std::memory_order_relaxed) + 1) << 40;
        version_ = next++;
        return PixelsDrawn(pixels_);
    }

  private:
    ScreenPixels pixels_{};
    uint64_t version_ = 0;
};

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

struct Screen;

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
    // In place of the list: the values a drawing is made from, and the drawing, which covers the area
    // wholly (the play view from its cells' codes: cheaper to keep than the tiles they come to).
    static constexpr int kMaxCodes = 2 * 88 + 1;  // two sets of 81 codes, each with room to 88
    using DrawCodes = void (*)(Screen& screen, const std::array<int16_t, kMaxCodes>& codes);
    DrawCodes drawCodes = nullptr;
    std::array<int16_t, kMaxCodes> codes{};
    // A message box drawn over the tiles, put off with them (null: none); the kana sheet row it starts at.
    const char* message = nullptr;
    MessageLanguage messageLanguage = MessageLanguage::Japanese;
    int16_t kanaRowBefore = 0;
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
    // Put off while nobody sees the picture: the drawing from `pendingInputs` over what `inputs` left,
    // which `drawPending` makes when the picture is looked at or drawn over there.
    bool pending = false;
    std::array<int16_t, kMaxInputs> pendingInputs{};
    void (*drawPending)(Screen& screen) = nullptr;
};

struct Screen;
inline PixelsDrawn BeforeDrawing(Screen& screen, int left, int top, int right, int bottom);  // primitives.h

// The back buffer with the text console's cursor and colour. Its pixels are drawn into only through
// BeforeDrawing, which first draws the tiles put off beneath and forgets a kept drawing there.
struct Screen {
    const BackBuffer& Buffer() const { return buffer_; }

    const Pictures* pictures = nullptr;
    int16_t textCol = 0;
    int16_t textRow = 0;
    int16_t textColor = 15;
    int16_t kanaRow = 0;  // the kana sheet row last selected by a message
    // How messages are shown: a choice of the player's, never part of the game's state or its dump.
    MessageLanguage messageLanguage = MessageLanguage::Japanese;
    DeferredTiles deferred;
    KeptDrawing kept;
    // The play view's minimap block and the hero's pixel in it, as the last view put off left them (its
    // inputs are that view's codes, kept with its tiles).
    KeptDrawing minimapKept;

  private:
    friend PixelsDrawn BeforeDrawing(Screen& screen, int left, int top, int right, int bottom);
    BackBuffer buffer_;
};

}  // namespace krast
