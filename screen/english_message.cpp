// The message box in English: the same blue box, the game's own 8 by 8 font, two lines of 15 at most.
#include "screen/english_message.h"

#include <cstring>

#include "screen/deferred_tiles.h"
#include "screen/primitives.h"

namespace krast {

namespace {

// The box as the kana message draws it, and where the lines go inside it.
constexpr int16_t kBoxLeft = 24, kBoxTop = 32, kBoxRight = 152, kBoxBottom = 56;
constexpr int kTextLeft = 28;     // 15 letters leave 4 pixels either side
constexpr int kOneLineTop = 40;   // one line in the middle
constexpr int kTwoLinesTop = 35;  // two lines with two pixels between them
constexpr int kLinePitch = 10;
constexpr int kWhiteBand = 0;     // the font sheet's white glyphs
constexpr Pixel kFontGround = 0;  // the font sheet's ground: not drawn, the box shows through

// One letter of the font sheet, its ink only.
void DrawLetter(Screen& screen, char letter, int x, int y) {
    const PixelsDrawn pixels = BeforeDrawing(screen, x, y, x + 8, y + 8);
    const Picture& font = screen.pictures->font;
    const auto code = static_cast<uint8_t>(letter) & 0x7F;
    const int sx = code % 16 * 8, sy = code / 16 * 8 + kWhiteBand * 64;
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            const Pixel ink = font.At(sx + col, sy + row);
            if (ink != kFontGround) pixels.At(x + col, y + row) = ink;
        }
    }
}

}  // namespace

void DrawEnglishMessage(Screen& screen, const char* message) {
    if (DeferMessage(screen, message, MessageLanguage::English, kBoxLeft, kBoxTop, kBoxRight, kBoxBottom))
        return;
    FillBox(screen, kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, 1);
    const char* secondLine = std::strchr(message, '\n');
    int y = secondLine ? kTwoLinesTop : kOneLineTop;
    int column = 0;
    for (const char* p = message; *p != '\0'; ++p) {
        if (*p == '\n') {
            y += kLinePitch;
            column = 0;
        } else if (column < kEnglishMessageLineLength) {
            DrawLetter(screen, *p, kTextLeft + 8 * column++, y);
        }
    }
}

const std::array<const char*, 10> kEnglishMessageTable = {
    "Got a\nrice ball",        // ration
    "Got a\nmagic wand",       // missile wand
    "Got a herb",              // herb
    "Got an antidote",         // antidote
    "Got a potion\nof sight",  // revealing potion
    "The sword:\nattack up",
    "The shield:\ndefense up",
    "Got a key",
    "You are\npoisoned",
    "It blew up!",  // the bomb monster's warning
};
const std::array<const char*, 7> kEnglishTrapMessages = {
    "A trap\nhurt you", "You breathed\npoison gas",    "You fell\ninto a pit",         "You got hungry",
    "You warped",       "Your life was\ndrained away", "Your rice balls\nwere stolen",
};
const char* const kEnglishUpStairwayMessage = "Back up\none floor";

}  // namespace krast
