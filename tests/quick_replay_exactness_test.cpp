// The quick replay draws only what a shown frame needs: wherever it ends, the picture, the text cursor and
// the state dump are those of a replay that drew every frame, in both message languages, at reads spread
// over each reference demo and at reads while a message box is shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "demo/replay_host.h"
#include "game/game.h"
#include "game/game_thread.h"
#include "game/state_dump.h"
#include "tests/test_support.h"

namespace krast {
namespace {

struct NoKeys : Platform {
    void WaitFrame(const BackBuffer&) override {}
    uint8_t ReadKeys(bool) override { return 0; }
    void LoadSound(const char*) override {}
    void PlaySound(int32_t, SoundMode) override {}
    void StopSound() override {}
};

// What the game holds when it asks for a key read.
struct Look {
    std::vector<Pixel> picture;
    int16_t textCol = 0, textRow = 0, textColor = 0, kanaRow = 0;
    std::string dump;
};

Look LookAt(const Game& game) {
    const ScreenPixels& pixels = game.screen.Buffer().Pixels();
    return Look{{pixels.begin(), pixels.end()}, game.screen.textCol, game.screen.textRow,
                game.screen.textColor,          game.screen.kanaRow, StateDump(game.state, game.log).dump()};
}

// Plays `demo` up to its read `reads`, quickly (`quickReads` = reads) or drawing every frame (0), and
// looks at the game as it asks for each read in `at` (all of them at most `reads`).
std::map<uint64_t, Look> Play(const std::shared_ptr<const Demo>& demo, uint64_t quickReads, uint64_t reads,
                              const std::vector<uint64_t>& at, MessageLanguage language,
                              std::vector<uint64_t>* afterMessages = nullptr) {
    NoKeys silence;
    std::map<uint64_t, Look> looks;
    std::optional<ReplayHost> host;
    std::optional<Game> game;
    size_t messages = 0;
    ReplayHooks hooks;
    hooks.beforeCall = [&](bool atKeyRead) {
        if (!atKeyRead) return;
        const uint64_t read = host->Reads();
        if (std::binary_search(at.begin(), at.end(), read)) looks[read] = LookAt(*game);
        if (afterMessages && game->log.messages.size() != messages) afterMessages->push_back(read);
        messages = game->log.messages.size();
    };
    host.emplace(silence, DemoPlan{demo, quickReads, AfterDemo::EndGame, reads}, std::move(hooks));
    game.emplace(*host, GamePictures());
    game->screen.messageLanguage = language;
    try {
        GameThread(*game);
    } catch (const GameStopped&) {
    }
    return looks;
}

TEST(QuickReplay, EndsOnThePictureAndStateOfAReplayThatDrewEveryFrame) {
    for (const char* name : {"guided-6", "mash-2", "play-5"}) {
        std::string error;
        auto loaded = LoadDemo(test::FixturePath(std::string("demos/") + name + ".kdemo"), &error);
        ASSERT_TRUE(loaded) << error;
        const auto demo = std::make_shared<const Demo>(std::move(*loaded));
        const uint64_t length = DemoReads(*demo);
        for (const MessageLanguage language : {MessageLanguage::Japanese, MessageLanguage::English}) {
            SCOPED_TRACE(std::string(name) +
                         (language == MessageLanguage::English ? " English" : " Japanese"));
            // The reads just after a message box was drawn, found by a first straight replay, and a few
            // reads later (the box still shown, drawn before the quick part's last read); then reads spread
            // over the demo, its first and its last.
            std::vector<uint64_t> afterMessages;
            Play(demo, 0, length, {}, language, &afterMessages);
            std::vector<uint64_t> at;
            for (size_t i = 0; i < afterMessages.size(); i += std::max<size_t>(1, afterMessages.size() / 12))
                for (uint64_t later : {0, 1, 3}) at.push_back(std::min(length, afterMessages[i] + later));
            for (uint64_t i = 0; i <= 12; ++i) at.push_back(std::max<uint64_t>(1, length * i / 12));
            std::sort(at.begin(), at.end());
            at.erase(std::unique(at.begin(), at.end()), at.end());
            ASSERT_GT(afterMessages.size(), 0u) << "the demo shows no message";

            const std::map<uint64_t, Look> straight = Play(demo, 0, length, at, language);
            for (const uint64_t read : at) {
                SCOPED_TRACE(read);
                const std::map<uint64_t, Look> quick = Play(demo, read, read, {read}, language);
                ASSERT_EQ(quick.count(read), 1u);
                ASSERT_EQ(straight.count(read), 1u);
                const Look& q = quick.at(read);
                const Look& s = straight.at(read);
                EXPECT_TRUE(q.picture == s.picture) << "the picture";
                EXPECT_EQ(q.textCol, s.textCol);
                EXPECT_EQ(q.textRow, s.textRow);
                EXPECT_EQ(q.textColor, s.textColor);
                EXPECT_EQ(q.kanaRow, s.kanaRow);
                EXPECT_EQ(q.dump, s.dump);
            }
        }
    }
}

}  // namespace
}  // namespace krast
