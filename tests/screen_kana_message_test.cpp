// The kana message box: the cell-code pen, and every message the game shows checked against the kana sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/game_calls.h"
#include "screen/kana_message.h"
#include "screen/primitives.h"
#include "screen_test_pictures.h"

namespace krast {
namespace {

using test::HoldsCopy;
using test::kUntouched;

// x and y are the screen pixel of the cell's top left corner; column and row count 8 by 8 cells in
// the kana sheet. {32, 36, 1, 10} is the sheet's square from pixel (8, 80), shown at (32, 36).
struct Cell {
    int x, y, column, row;
};

class KanaMessageTest : public ::testing::Test {
  protected:
    // The box is blue except for exactly these cells, and nothing outside the box changed.
    ::testing::AssertionResult BoxHolds(const std::vector<Cell>& cells) const {
        // The listed cells are compared with the sheet first, because the sweep below skips their
        // pixels.
        for (const Cell& c : cells) {
            if (!HoldsCopy(screen, c.x, c.y, pictures.kana, c.column * 8, c.row * 8, 8, 8)) {
                return ::testing::AssertionFailure()
                       << "no cell (" << c.column << ", " << c.row << ") at " << c.x << ", " << c.y;
            }
        }
        // Going over the whole screen also catches a cell that was drawn but not listed, and a box
        // of the wrong size. The box runs from (24, 32) up to, but not including, (152, 56).
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                bool inCell = false;
                for (const Cell& c : cells)
                    inCell = inCell || (x >= c.x && x < c.x + 8 && y >= c.y && y < c.y + 8);
                const bool inBox = x >= 24 && x < 152 && y >= 32 && y < 56;
                if (!inCell && screen.Buffer().At(x, y) != (inBox ? colorTable[1] : kUntouched)) {
                    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is wrong";
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    // Declared before the screen: members are initialised in this order, and the screen is built
    // from the pictures.
    Pictures pictures = test::CoordinatePictures();
    Screen screen = test::ScreenOver(pictures);
};

struct PenCase {
    const char* name;
    // A std::string rather than a pointer, so that a case can carry a zero in its middle; that
    // case passes its length, 8, since building from the bare literal would stop at the zero.
    std::string message;
    std::vector<Cell> cells;
};

TEST_F(KanaMessageTest, ThePenDrawsCellsOnTheLineAndRaisedAboveThePreviousCell) {
    // In "A0<K1>A2!" the pen draws A0 at (32, 44) and moves to 40; "<" takes it back to 32 and up
    // to 36, where K1 lands; ">" brings it down to 44, now at x 40 again. A2 must name its row
    // anew, since K is still selected. In the case of unknown bytes, 5 and L are the first
    // characters past the digits and the row letters.
    const PenCase cases[] = {
        {"nothing but the end", "!", {}},
        {"three cells on the line", "A0B1C2!", {{32, 44, 0, 0}, {40, 44, 1, 1}, {48, 44, 2, 2}}},
        {"the row stays selected",
         "D01234!",
         {{32, 44, 0, 3}, {40, 44, 1, 3}, {48, 44, 2, 3}, {56, 44, 3, 3}, {64, 44, 4, 3}}},
        {"a raised cell", "A0<K1>A2!", {{32, 44, 0, 0}, {32, 36, 1, 10}, {40, 44, 2, 0}}},
        {"unknown bytes are skipped", "A0 x5L9?a<K1>#A2!", {{32, 44, 0, 0}, {32, 36, 1, 10}, {40, 44, 2, 0}}},
        {"nothing after the end is drawn", "A0!A1", {{32, 44, 0, 0}}},
        {"a message without an end stops at its zero",
         std::string("A0A1\0A2!", 8),
         {{32, 44, 0, 0}, {40, 44, 1, 0}}},
    };
    for (const PenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one screen, so the box of the case before has to be wiped or its pixels
        // would count as stray ones.
        BeforeDrawing(screen, 0, 0, kScreenWidth, kScreenHeight).All().fill(kUntouched);
        DrawKanaMessage(screen, c.message.c_str());
        EXPECT_TRUE(BoxHolds(c.cells));
    }
}

TEST_F(KanaMessageTest, TheSelectedRowIsKeptForTheNextMessage) {
    DrawKanaMessage(screen, "G2!");
    EXPECT_EQ(screen.kanaRow, 6);
    // No row letter here: the 3 takes row 6 from the G before. The pen itself starts over at (32,
    // 44), and the new box wipes the first message's cell.
    DrawKanaMessage(screen, "3!");
    EXPECT_TRUE(BoxHolds({{32, 44, 3, 6}}));
}

TEST_F(KanaMessageTest, AMessageWithoutItsEndIsNotReadPastItsZero) {
    // Exactly as long as its bytes, so that a read past the zero is an overflow the sanitizer reports.
    const char bytes[] = "B3C1";
    // Five bytes, four codes and the zero; std::end(bytes) lies past the zero, so the copy
    // includes it.
    auto message = std::make_unique<char[]>(sizeof bytes);
    std::copy(std::begin(bytes), std::end(bytes), message.get());
    DrawKanaMessage(screen, message.get());
    EXPECT_TRUE(BoxHolds({{32, 44, 3, 1}, {40, 44, 1, 2}}));
}

TEST_F(KanaMessageTest, ASecondBoxCoversTheFirst) {
    // Fifteen cells on the line, the last ending at x 152, the box's right edge, and one raised
    // cell: the second box must wipe the full width and the upper line too.
    DrawKanaMessage(screen, "A0<K1>A1A2A3A4B0B1B2B3B4C0C1C2C3C4!");
    DrawKanaMessage(screen, "D1!");
    EXPECT_TRUE(BoxHolds({{32, 44, 1, 3}}));
}

// What a message draws, cell by cell, as the renderer's pen walks it.
struct DrawnCell {
    int x, y, column, row;
};

// Row -1 stands for "no letter yet", so a digit that comes too early shows up as a cell without a
// valid row. The screen's pen would take the row left by an earlier message instead.
std::vector<DrawnCell> WalkMessage(const char* message) {
    std::vector<DrawnCell> cells;
    int x = 32, y = 44, row = -1;
    for (const char* p = message; *p != '\0' && *p != '!'; ++p) {
        if (*p == '<') {
            x -= 8;
            y -= 8;
        } else if (*p == '>') {
            // Only y is restored: drawing the raised cell has already moved x on by 8, back to
            // where it was before the "<".
            y += 8;
        } else if (*p >= 'A' && *p <= 'K') {
            row = *p - 'A';
        } else if (*p >= '0' && *p <= '4') {
            cells.push_back({x, y, *p - '0', row});
            x += 8;
        }
    }
    return cells;
}

bool CellIsBlank(const Picture& kana, int column, int row) {
    // The cell's own first pixel serves as the ground colour, so the check needs no knowledge of
    // the sheet's colours; one differing pixel makes a glyph.
    const Pixel ground = kana.At(column * 8, row * 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            if (kana.At(column * 8 + x, row * 8 + y) != ground) return false;
        }
    }
    return true;
}

struct NamedMessage {
    // Shown when a check fails, and also compared as text: the wording test looks for "table 9"
    // and "blast" exactly.
    std::string role;
    const char* text;
};

std::vector<NamedMessage> EveryMessage() {
    std::vector<NamedMessage> messages;
    // The table goes in before the blast message, and the wording test relies on that order: it
    // expects "table 9" as the first of the pair.
    for (size_t i = 0; i < kMessageTable.size(); ++i)
        messages.push_back({"table " + std::to_string(i), kMessageTable[i]});
    for (size_t i = 0; i < kTrapMessages.size(); ++i)
        messages.push_back({"trap " + std::to_string(i), kTrapMessages[i]});
    messages.push_back({"blast", kBlastMessage});
    messages.push_back({"up stairway", kUpStairwayMessage});
    return messages;
}

// The space between words is the sheet's one blank cell, the last of its last row.
constexpr int kSpaceColumn = 4, kSpaceRow = 10;

TEST(GameMessagesTest, EveryMessageIsWellFormedAndFitsTheBox) {
    const Picture& kana = GamePictures().kana;
    for (const NamedMessage& m : EveryMessage()) {
        SCOPED_TRACE(m.role + ": " + m.text);
        const std::string text = m.text;
        // Must stop the test: with an empty text, size() - 1 wraps round to npos, which is also
        // what find returns for a missing "!", and the end check below would pass.
        ASSERT_FALSE(text.empty());
        // A message that began with a digit would be drawn in whichever row the message before it
        // had selected.
        EXPECT_TRUE(text[0] >= 'A' && text[0] <= 'K') << "starts with a row letter";
        EXPECT_EQ(text.find('!'), text.size() - 1) << "one \"!\", at the end";
        // The pen skips unknown bytes silently, so a mistyped code would just be missing from the
        // box.
        EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJK01234<>!"), std::string::npos) << "only cell codes";

        const std::vector<DrawnCell> cells = WalkMessage(m.text);
        int onLine = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            const DrawnCell& c = cells[i];
            const bool raised = c.y == 36;
            EXPECT_TRUE(c.y == 44 || raised) << "cell " << i << " is on the line or raised";
            // The first cell starts at 32 and the fifteenth at 32 + 14 * 8 = 144, ending exactly
            // at 152.
            EXPECT_TRUE(c.x >= 32 && c.x + 8 <= 152) << "cell " << i << " lies inside the box";
            EXPECT_TRUE(c.row >= 0 && c.row <= 10) << "cell " << i << " has a row";
            const bool space = c.column == kSpaceColumn && c.row == kSpaceRow;
            EXPECT_TRUE(space || !CellIsBlank(kana, c.column, c.row)) << "cell " << i << " has a glyph";
            EXPECT_FALSE(space && (raised || i == 0 || i + 1 == cells.size()))
                << "space " << i << " is between words";
            if (raised) {
                // Guards cells[i - 1] below, which has no element to name when the first cell is
                // raised.
                ASSERT_GT(i, 0u);
                EXPECT_EQ(c.x, cells[i - 1].x) << "raised cell " << i << " sits above the previous cell";
            } else {
                ++onLine;
            }
        }
        // Raised cells are not counted, as they take no width; fifteen cells are what the line
        // holds from x 32 to 152.
        EXPECT_GE(onLine, 3);
        EXPECT_LE(onLine, 15);
    }
}

TEST(GameMessagesTest, TheWarningOfTheBombMonsterIsTheBlastMessage) {
    // Compares the characters, not the pointers. This equality is why the next test lets one pair
    // share its wording.
    EXPECT_STREQ(kMessageTable[9], kBlastMessage);
}

TEST(GameMessagesTest, EveryRoleHasItsOwnWordingExceptTheBlastWarning) {
    std::vector<NamedMessage> messages = EveryMessage();
    for (size_t i = 0; i < messages.size(); ++i) {
        for (size_t j = i + 1; j < messages.size(); ++j) {
            const bool blastPair = messages[i].role == "table 9" && messages[j].role == "blast";
            // One side is made a std::string so that != compares the texts; two plain pointers
            // would differ even for equal words stored twice.
            EXPECT_TRUE(blastPair || std::string(messages[i].text) != messages[j].text)
                << messages[i].role << " and " << messages[j].role;
        }
    }
}

}  // namespace
}  // namespace krast

namespace krast {
namespace {

// The words of every message, as a screen reader is given them: the kana text each was written from,
// its marks joined to their kana; and the English box's lines on one line.
TEST(GameMessagesTest, EveryMessageHasItsWordsInEitherLanguage) {
    const struct {
        MessageRole role;
        const char* japanese;
        const char* english;
    } cases[] = {
        {MessageRole::Pickup0, "オニギリヲ テニイレタ", "Got a rice ball"},
        {MessageRole::Pickup1, "マホウノツエヲ テニイレタ", "Got a magic wand"},
        {MessageRole::Pickup4, "ミトオシノクスリヲ テニイレタ", "Got a potion of sight"},
        {MessageRole::Pickup5, "ケンデ コウゲキアップ", "The sword: attack up"},
        {MessageRole::Pickup6, "タテデ ボウギョアップ", "The shield: defense up"},
        {MessageRole::Pickup3, "ドクケシヲ テニイレタ", "Got an antidote"},
        {MessageRole::Blast, "バクハツシタ", "It blew up!"},
        {MessageRole::Trap0, "ワナデ ダメージヲ ウケタ", "A trap hurt you"},
        {MessageRole::Trap1, "ドクガスヲ スッタ", "You breathed poison gas"},
        {MessageRole::Trap4, "ワープシタ", "You warped"},
        {MessageRole::Trap6, "オニギリヲ ヌスマレタ", "Your rice balls were stolen"},
        {MessageRole::UpStairway, "ウエノカイニ モドッタ", "Back up one floor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(MessageRoleName(c.role));
        EXPECT_EQ(MessageWords(c.role, MessageLanguage::Japanese), c.japanese);
        EXPECT_EQ(MessageWords(c.role, MessageLanguage::English), c.english);
    }
}

TEST(GameMessagesTest, AMarkJoinsTheKanaBeforeItAsOneLetter) {
    // K1 is the voicing mark ゛ and K2 the ゜, so F0<K2> gives ハ with ゜, the single letter パ. The
    // cases cover kana whose marked form is found differently: in Unicode ビ directly follows ヒ and
    // ピ comes next, while ヴ stands far away from ウ. K4 becomes a plain space.
    const struct {
        const char* cells;
        const char* words;
    } cases[] = {
        {"A2<K1>!", "ヴ"},                  // the one voiced vowel
        {"F0<K2>F1<K1>F4<K2>!", "パビポ"},  // the H row takes either mark
        {"D2<K1>D4<K1>!", "ヅド"},          // past the small ッ
        {"A0<K1>!", "ア"},                  // a mark a kana cannot take is left out
        {"K0K4K0", "ン ン"},                // no end mark: up to the zero
    };
    for (const auto& c : cases) EXPECT_EQ(KanaMessageWords(c.cells), c.words) << c.cells;
}

}  // namespace
}  // namespace krast
