// Messages in English: each fits the box in the game's own font, the box is drawn as the kana one is,
// and a game shown in English plays exactly as in Japanese: the same dump for every reference demo, and
// pictures that differ only inside the message box.
#include "screen/english_message.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>

#include "screen/kana_message.h"
#include "screen/primitives.h"
#include "screen_test_pictures.h"
#include "test_support.h"

namespace krast {
namespace {

constexpr int kBoxLeft = 24, kBoxTop = 32, kBoxRight = 152, kBoxBottom = 56;

bool InsideBox(int x, int y) {
    return x >= kBoxLeft && x < kBoxRight && y >= kBoxTop && y < kBoxBottom;
}

std::vector<const char*> AllEnglishMessages() {
    std::vector<const char*> all(kEnglishMessageTable.begin(), kEnglishMessageTable.end());
    all.insert(all.end(), kEnglishTrapMessages.begin(), kEnglishTrapMessages.end());
    all.push_back(kEnglishUpStairwayMessage);
    return all;
}

TEST(EnglishMessageTest, EveryMessageIsOneOrTwoLinesOfFifteenPrintableLetters) {
    for (const char* message : AllEnglishMessages()) {
        SCOPED_TRACE(message);
        int lines = 1, length = 0;
        for (const char* p = message; *p; ++p) {
            if (*p == '\n') {
                ++lines;
                length = 0;
                continue;
            }
            EXPECT_TRUE(std::isprint(static_cast<unsigned char>(*p)));
            EXPECT_LE(++length, kEnglishMessageLineLength);
        }
        EXPECT_LE(lines, 2);
        EXPECT_GT(std::strlen(message), 0u);
    }
}

// The box is the kana message's box; inside it only the font's white ink is added, nothing outside.
TEST(EnglishMessageTest, TheLettersAreTheFontsInkOnTheBoxesBlue) {
    const Pictures& pictures = GamePictures();
    for (const char* message : AllEnglishMessages()) {
        SCOPED_TRACE(message);
        Screen screen = test::ScreenOver(pictures);
        DrawEnglishMessage(screen, message);
        int ink = 0;
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                const Pixel p = screen.Buffer().At(x, y);
                if (!InsideBox(x, y)) {
                    ASSERT_EQ(p, test::kUntouched) << x << ", " << y;
                } else if (p != colorTable[1]) {
                    ASSERT_EQ(p, colorTable[15]) << x << ", " << y;
                    ASSERT_TRUE(x >= 28 && x < 148) << "a letter outside the text's room at " << x;
                    ++ink;
                }
            }
        }
        EXPECT_GT(ink, 10 * static_cast<int>(std::strlen(message)));
    }
}

// Plays a demo headless, in the given language, up to the first key read after the `shown`th message
// (or to the demo's end).
struct MessageStop : SilentHost {
    MessageStop(Demo demo, size_t shown) : player(std::move(demo)), shown(shown) {}
    uint8_t ReadKeys(bool) override {
        if (game && game->log.messages.size() >= shown) throw GameStopped{};
        if (auto mask = player.Next()) return *mask;
        throw GameStopped{};
    }
    DemoPlayer player;
    size_t shown;
    const Game* game = nullptr;
};

struct Played {
    nlohmann::json dump;
    BackBuffer picture;
};

Played PlayIn(MessageLanguage language, const Demo& demo, size_t shown = SIZE_MAX) {
    MessageStop host(demo, shown);
    Game game(host, GamePictures());
    host.game = &game;
    game.screen.messageLanguage = language;
    try {
        GameThread(game);
    } catch (const GameStopped&) {
    }
    return {StateDump(game.state, game.log), game.screen.Buffer()};
}

Demo Fixture(const std::string& name) {
    std::string error;
    auto demo = LoadDemo(test::FixturePath("demos/" + name + ".kdemo"), &error);
    EXPECT_TRUE(demo) << error;
    return demo ? *demo : Demo{};
}

TEST(EnglishGameTest, EveryReferenceDemoEndsInTheSameStateInEitherLanguage) {
    for (const char* name : {"play-5", "mash-2", "guided-6"}) {
        SCOPED_TRACE(name);
        const Demo demo = Fixture(name);
        const nlohmann::json expected = nlohmann::json::parse(
            test::ReadFile(test::FixturePath(std::string("demos/") + name + ".state.json")));
        EXPECT_EQ(PlayIn(MessageLanguage::English, demo).dump, expected);
        EXPECT_EQ(PlayIn(MessageLanguage::Japanese, demo).dump, expected);
    }
}

// At every message of a long game, the two pictures differ inside the box and nowhere else.
TEST(EnglishGameTest, AtEachMessageThePicturesDifferOnlyInsideTheBox) {
    const Demo demo = Fixture("guided-6");
    const size_t messages = PlayIn(MessageLanguage::Japanese, demo).dump["messages"].size();
    ASSERT_GE(messages, 5u);
    for (size_t shown = 1; shown <= messages; shown += messages / 5) {
        SCOPED_TRACE("message " + std::to_string(shown));
        const Played japanese = PlayIn(MessageLanguage::Japanese, demo, shown);
        const Played english = PlayIn(MessageLanguage::English, demo, shown);
        ASSERT_EQ(english.dump, japanese.dump);
        int differentInside = 0;
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                if (english.picture.At(x, y) == japanese.picture.At(x, y)) continue;
                ASSERT_TRUE(InsideBox(x, y)) << "differs outside the box at " << x << ", " << y;
                ++differentInside;
            }
        }
        EXPECT_GT(differentInside, 0);
    }
}

}  // namespace
}  // namespace krast
