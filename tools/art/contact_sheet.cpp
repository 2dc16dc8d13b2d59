// Renders every picture and message of the game into one PNG for people to look at.
// Usage: krast_contact_sheet OUT.png
#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "screen/back_buffer.h"
#include "screen/kana_message.h"
#include "screen/png_file.h"
#include "screen/primitives.h"
#include "screen/text_console.h"

namespace {

using krast::Picture;
using krast::Screen;

constexpr krast::Pixel kBackground = 0x303030;

struct Area {
    int left, top, width, height;
};

std::unique_ptr<Screen> FreshScreen() {
    auto screen = std::make_unique<Screen>();
    screen->pictures = &krast::GamePictures();
    return screen;
}

// Copies `area` of the screen onto the sheet at (x, y), each pixel as a scale by scale block.
void Paste(Picture& sheet, const Screen& screen, Area area, int scale, int x, int y) {
    for (int sy = 0; sy < area.height * scale; ++sy) {
        for (int sx = 0; sx < area.width * scale; ++sx) {
            sheet.pixels[(y + sy) * sheet.width + x + sx] =
                screen.Buffer().At(area.left + sx / scale, area.top + sy / scale);
        }
    }
}

// Every tile, four times its size, with a gap between tiles.
int PasteTiles(Picture& sheet, int y) {
    auto screen = FreshScreen();
    krast::FillBox(*screen, 0, 0, krast::kScreenWidth, krast::kScreenHeight, 8);
    for (int tile = 0; tile < 32; ++tile) {
        krast::DrawTile(*screen, static_cast<int16_t>(tile), static_cast<int16_t>(tile % 8 * 18 + 1),
                        static_cast<int16_t>(tile / 8 * 18 + 1));
    }
    Paste(sheet, *screen, {0, 0, 8 * 18, 4 * 18}, 4, 16, y);
    return y + 4 * 18 * 4 + 16;
}

int PasteLogo(Picture& sheet, int y) {
    auto screen = FreshScreen();
    krast::DrawLogo(*screen, 0, 0);
    Paste(sheet, *screen, {0, 0, 190, 30}, 3, 16, y);
    return y + 30 * 3 + 16;
}

// The printable characters in each of the eight text colours, printed by the text console.
int PasteFont(Picture& sheet, int y) {
    auto screen = FreshScreen();
    const std::array<int, 8> colours = {15, 4, 1, 14, 6, 2, 3, 5};
    std::string characters;
    for (int code = 33; code < 128; ++code) characters += static_cast<char>(code);
    for (size_t band = 0; band < colours.size(); ++band) {
        krast::SelectTextColor(*screen, colours[band]);
        for (int line = 0; line < 3; ++line) {
            krast::SetTextPos(*screen, 1, static_cast<int16_t>(band * 3 + line + 1));
            krast::PrintText(*screen, characters.substr(line * 32, 32).c_str());
        }
    }
    Paste(sheet, *screen, {0, 0, 32 * 8, 24 * 8}, 2, 16, y);
    return y + 24 * 8 * 2 + 16;
}

// Every message in its box: the message table, the trap messages, the up-stairway message.
int PasteMessages(Picture& sheet, int y) {
    std::array<const char*, 18> messages{};
    for (size_t i = 0; i < 10; ++i) messages[i] = krast::kMessageTable[i];
    for (size_t i = 0; i < 7; ++i) messages[10 + i] = krast::kTrapMessages[i];
    messages[17] = krast::kUpStairwayMessage;
    const Area box = {24, 32, 128, 24};
    for (size_t i = 0; i < messages.size(); ++i) {
        auto screen = FreshScreen();
        krast::DrawKanaMessage(*screen, messages[i]);
        Paste(sheet, *screen, box, 3, 16 + static_cast<int>(i % 2) * (box.width * 3 + 16),
              y + static_cast<int>(i / 2) * (box.height * 3 + 12));
    }
    return y + 9 * (box.height * 3 + 12) + 4;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }
    Picture sheet{16 + 2 * (128 * 3 + 16), 2000, {}};
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, kBackground);
    int y = 16;
    y = PasteTiles(sheet, y);
    y = PasteLogo(sheet, y);
    y = PasteFont(sheet, y);
    y = PasteMessages(sheet, y);
    sheet.height = y;
    sheet.pixels.resize(static_cast<size_t>(sheet.width) * sheet.height);
    std::string error;
    if (!krast::WritePng(sheet, argv[1], &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
