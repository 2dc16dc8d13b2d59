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

// The messages, in katakana on the kana sheet (tools/art/kana_cells.py writes them from kana text).
// Pickups: ration, missile wand, herb, antidote, revealing potion, sword, shield, key; then poison and
// the bomb monster's warning, which shows the blast message.
const char* const kBlastMessage = "F0<K1>B2F0D2C1D0!";  // バクハツシタ: it exploded
const std::array<const char*, 10> kMessageTable = {
    "A4E1B1<K1>I1J4K4D3E1A1I3D0!",      // オニギリヲ テニイレタ: got a rice ball
    "G0F4A2E4D2A3J4K4D3E1A1I3D0!",      // マホウノツエヲ テニイレタ: got a magic wand
    "H0B2C4A2J4K4D3E1A1I3D0!",          // ヤクソウヲ テニイレタ: got a herb
    "D4<K1>B2B3C1J4K4D3E1A1I3D0!",      // ドクケシヲ テニイレタ: got an antidote
    "G1D4A4C1E4B2C2I1J4K4D3E1A1I3D0!",  // ミトオシノクスリヲ テニイレタ: got a potion of sight
    "B3K0D3<K1>K4B4A2B3<K1>B1A0J2F2<K2>!",      // ケンデ コウゲキアップ: the sword raises attack
    "D0D3D3<K1>K4F4<K1>A2B1<K1>J1A0J2F2<K2>!",  // タテデ ボウギョアップ: the shield raises defense
    "B0B1<K1>J4K4D3E1A1I3D0!",                  // カギヲ テニイレタ: got a key
    "D4<K1>B2E1K4A4B0C0I3D0!",                  // ドクニ オカサレタ: poisoned
    kBlastMessage,
};
// One per trap kind: damage, poison, pit, food loss, teleport, life to one, ration loss.
const std::array<const char*, 7> kTrapMessages = {
    "J0E0D3<K1>K4D0<K1>G3J3C1<K1>J4K4A2B3D0!",  // ワナデ ダメージヲ ウケタ: a trap did damage
    "D4<K1>B2B0<K1>C2J4K4C2J2D0!",              // ドクガスヲ スッタ: breathed poison gas
    "A4D4C1A0E0E1K4A4D1D0!",                    // オトシアナニ オチタ: fell into a pit
    "A4E0B0B0<K1>K4F3J2D0!",                    // オナカガ ヘッタ: got hungry
    "J0J3F2<K2>C1D0!",                          // ワープシタ: warped
    "A1E4D1J4K4C2A1D4I0I3D0!",                  // イノチヲ スイトラレタ: life drained away
    "A4E1B1<K1>I1J4K4E2C2G0I3D0!",              // オニギリヲ ヌスマレタ: the rice balls were stolen
};
const char* const kUpStairwayMessage =
    "A2A3E4B0A1E1K4G4D4<K1>J2D0!";  // ウエノカイニ モドッタ: back up a floor

}  // namespace krast
