// The kana message box: the cell-code renderer and every message the game shows.
#include "screen/kana_message.h"

#include "screen/deferred_tiles.h"
#include "screen/primitives.h"

namespace krast {

int16_t KanaRowAfter(const char* message, int16_t row) {
    for (const char* p = message; *p != '\0' && *p != '!'; ++p) {
        if (*p >= 'A' && *p <= 'K') row = static_cast<int16_t>(*p - 'A');
    }
    return row;
}

void DrawKanaMessage(Screen& screen, const char* message) {
    if (DeferMessage(screen, message, MessageLanguage::Japanese, 24, 32, 152, 56)) return;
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

namespace {

// The kana sheet's cells as Unicode, row A to K, column 0 to 4 (tools/art/make_kana_sheet.py lays it out);
// 0 for a cell without a letter.
constexpr char32_t kSheet[11][5] = {
    {U'ア', U'イ', U'ウ', U'エ', U'オ'}, {U'カ', U'キ', U'ク', U'ケ', U'コ'},
    {U'サ', U'シ', U'ス', U'セ', U'ソ'}, {U'タ', U'チ', U'ツ', U'テ', U'ト'},
    {U'ナ', U'ニ', U'ヌ', U'ネ', U'ノ'}, {U'ハ', U'ヒ', U'フ', U'ヘ', U'ホ'},
    {U'マ', U'ミ', U'ム', U'メ', U'モ'}, {U'ヤ', U'ャ', U'ユ', U'ュ', U'ヨ'},
    {U'ラ', U'リ', U'ル', U'レ', U'ロ'}, {U'ワ', U'ョ', U'ッ', U'ー', U'ヲ'},
    {U'ン', U'゛', U'゜', U'！', U' '},
};

// A kana with its voiced (゛) or semi-voiced (゜) mark, as one letter: in Unicode the marked kana of the
// K, S, T and H rows follow their plain kana, and ヴ stands apart.
char32_t WithMark(char32_t kana, char32_t mark) {
    if (kana == U'ウ' && mark == U'゛') return U'ヴ';
    const bool hRow = kana >= U'ハ' && kana <= U'ホ' && (kana - U'ハ') % 3 == 0;
    if (mark == U'゜') return hRow ? kana + 2 : kana;
    const bool voiced = (kana >= U'カ' && kana <= U'ヂ' && (kana - U'カ') % 2 == 0) ||
                        (kana >= U'ツ' && kana <= U'ド' && (kana - U'ツ') % 2 == 0) || hRow;
    return voiced ? kana + 1 : kana;
}

void AppendUtf8(std::string& text, char32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string KanaMessageWords(const char* message) {
    std::u32string letters;
    int row = 0;
    bool raised = false;  // the next cell is a mark over the letter before it
    for (const char* p = message; *p != '\0' && *p != '!'; ++p) {
        const char c = *p;
        if (c == '<') {
            raised = true;
        } else if (c == '>') {
            raised = false;
        } else if (c >= 'A' && c <= 'K') {
            row = c - 'A';
        } else if (c >= '0' && c <= '4') {
            const char32_t cell = kSheet[row][c - '0'];
            if (raised && !letters.empty()) {
                letters.back() = WithMark(letters.back(), cell);
            } else {
                letters += cell;
            }
        }
    }
    std::string text;
    for (char32_t letter : letters) AppendUtf8(text, letter);
    return text;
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
