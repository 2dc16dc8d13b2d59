// The kana message box: the cell-code renderer and every message the game shows.
#include "screen/kana_message.h"

#include "screen/primitives.h"

namespace krast {

void DrawKanaMessage(Screen& screen, const char* message) {
    FillBox(screen, 24, 32, 152, 56, 1);
    int16_t penX = 32, penY = 44;
    for (const char* p = message; *p != '\0' && *p != '!'; ++p) {
        const char c = *p;
        if (c == '<') {
            penX -= 8;
            penY -= 8;
        } else if (c == '>') {
            penY += 8;
        } else if (c >= 'A' && c <= 'K') {
            screen.kanaRow = static_cast<int16_t>(c - 'A');
        } else if (c >= '0' && c <= '4') {
            DrawKanaGlyph(screen, penX, penY, static_cast<int16_t>(c - '0'), screen.kanaRow);
            penX += 8;
        }
    }
}

// Placeholder wording until the kana sheet is laid out.
const std::array<const char*, 10> kMessageTable = {
    "A0A1A2!", "A0A1A2!", "A0A1A2!", "A0A1A2!", "A0A1A2!",
    "A0A1A2!", "A0A1A2!", "A0A1A2!", "A0A1A2!", "A0A1A2!",
};
const std::array<const char*, 7> kTrapMessages = {
    "B0B1B2!", "B0B1B2!", "B0B1B2!", "B0B1B2!", "B0B1B2!", "B0B1B2!", "B0B1B2!",
};
const char* const kBlastMessage = "A0A1A2!";
const char* const kUpStairwayMessage = "C0C1C2!";

}  // namespace krast
