// The replay layer every host stands on: a demo's quick part shows and sounds nothing but where it ends,
// exactly as a straight replay to that read; the watched part keeps the host's pace; at the demo's end the
// host's keys take over at that very read, or the game ends; a host that ends the game has it run on to its
// next key read.
#include "demo/replay_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "demo/key_mask_runs.h"
#include "tests/test_support.h"

namespace krast {
namespace {

// The host under the replay, scripted: what it was asked to do, and when it ends the game.
struct ScriptedHost : Platform {
    std::function<bool(uint64_t call)> stopAt = [](uint64_t) { return false; };
    uint8_t keys = 0;
    uint64_t calls = 0, reads = 0, frames = 0;
    std::vector<std::string> sounds;    // "play SLOT MODE" and "stop", in order
    const BackBuffer* shown = nullptr;  // the frame shown last, as the game holds it now

    void Call() {
        if (stopAt(++calls)) throw GameStopped{};
    }
    void WaitFrame(const BackBuffer& frame) override {
        Call();
        ++frames;
        shown = &frame;
    }
    uint8_t ReadKeys(bool) override {
        Call();
        ++reads;
        return keys;
    }
    void LoadSound(const char*) override {}
    void PlaySound(int32_t slot, SoundMode mode) override {
        Call();
        sounds.push_back("play " + std::to_string(slot) + " " + std::to_string(static_cast<int>(mode)));
    }
    void StopSound() override {
        Call();
        sounds.push_back("stop");
    }
};

Demo Fixture(const std::string& name) {
    std::string error;
    auto demo = LoadDemo(test::FixturePath("demos/" + name + ".kdemo"), &error);
    EXPECT_TRUE(demo) << error;
    return demo ? *demo : Demo{};
}

DemoPlan Plan(Demo demo, uint64_t quickReads, AfterDemo afterEnd) {
    return DemoPlan{std::make_shared<const Demo>(std::move(demo)), quickReads, afterEnd};
}

// A game over a replay host, played until it ends (or `liveReads` of the host's own keys were read).
struct Replay {
    Replay(std::optional<DemoPlan> plan, uint64_t liveReads = 0, ReplayHooks hooks = {}) {
        hooks.keyRead = [this](uint8_t mask, KeySource source) {
            sources.push_back(source);
            masks.Add(mask);
        };
        if (!hooks.handedOver) hooks.handedOver = [this] { ++handOvers; };
        // Ends the game at its first call after the last live read.
        host.stopAt = [this, liveReads](uint64_t) {
            return liveReads > 0 && !sources.empty() && sources.back() == KeySource::Live &&
                   Count(KeySource::Live) >= liveReads;
        };
        replay.emplace(host, std::move(plan), std::move(hooks));
        game.emplace(*replay, GamePictures());
        replay->Follow(game->state);
        try {
            GameThread(*game);
        } catch (const GameStopped&) {
        }
    }
    uint64_t Count(KeySource source) const {
        return static_cast<uint64_t>(std::count(sources.begin(), sources.end(), source));
    }

    ScriptedHost host;
    std::vector<KeySource> sources;
    KeyMaskRuns masks;
    int handOvers = 0;
    std::optional<ReplayHost> replay;
    std::optional<Game> game;
};

TEST(ReplayHost, EachPlanHandsOutTheDemoThenTheHostsKeysOrEndsTheGame) {
    const Demo demo = DemoPrefix(Fixture("play-5"), 3000);
    struct Case {
        const char* name;
        uint64_t quickReads;
        AfterDemo afterEnd;
        uint64_t replayed, watched, live;
        int handOvers;
    };
    const Case cases[] = {
        {"watched, then the keys", 0, AfterDemo::HandOver, 0, 3000, 5, 1},
        {"watched to its end", 0, AfterDemo::EndGame, 0, 3000, 0, 0},
        {"replayed, then the keys", UINT64_MAX, AfterDemo::HandOver, 3000, 0, 5, 1},
        {"replayed to its end", UINT64_MAX, AfterDemo::EndGame, 3000, 0, 0, 0},
        {"replayed in part, watched, then the keys", 1200, AfterDemo::HandOver, 1200, 1800, 5, 1},
        {"replayed in part, watched to its end", 1200, AfterDemo::EndGame, 1200, 1800, 0, 0},
    };
    const nlohmann::json straight = test::DemoRun(demo).Dump();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Replay run(Plan(demo, c.quickReads, c.afterEnd), 5);
        EXPECT_EQ(run.Count(KeySource::Replayed), c.replayed);
        EXPECT_EQ(run.Count(KeySource::Watched), c.watched);
        EXPECT_EQ(run.Count(KeySource::Live), c.live);
        EXPECT_EQ(run.handOvers, c.handOvers);
        EXPECT_TRUE(std::is_sorted(run.sources.begin(), run.sources.end())) << "replayed, watched, live";
        KeyMaskRuns given;  // the demo as a recording of its reads writes it
        for (const DemoRun& r : demo.runs) given.AddRun(r.mask, r.count);
        EXPECT_EQ(FormatDemo(DemoPrefix(run.masks.Runs(), 3000)), FormatDemo(given.Runs()));
        // The watched reads keep the host's pace: each is also a read of the host's, and so is the read past
        // the end, whose mask becomes the first live one at the hand-over.
        EXPECT_EQ(run.host.reads, c.watched > 0 ? c.watched + std::max<uint64_t>(c.live, 1) : c.live);
        if (c.afterEnd == AfterDemo::EndGame) {
            EXPECT_EQ(run.game->log.keyReads, 3000u);
            EXPECT_EQ(StateDump(run.game->state, run.game->log), straight);
        }
    }
    // Without a demo, the host's keys from the first read.
    Replay live(std::nullopt, 50);
    EXPECT_EQ(live.Count(KeySource::Live), 50u);
    EXPECT_EQ(live.handOvers, 0);
}

// Where a quick part ends, at many reads of a guided game: the picture shown is the one a replay that
// draws every frame has there, the only sound is the one repeating then, and nothing before was shown
// or heard. So a seek (a quick part, then watching) looks and sounds as a straight replay to that read.
// Some reads come just after the status lines were last drawn in part, out of sight, each after one
// value changed alone: the food, the keys, the life, the selected item, an item's count, the experience,
// the text colour, the attack.
TEST(ReplayHost, AQuickPartShowsAndSoundsOnlyWhereItEndsAsAStraightReplayThere) {
    const Demo guided = Fixture("guided-6");
    for (uint64_t at :
         {1, 63, 289, 447, 476, 700, 899, 1008, 1387, 2500, 3676, 9000, 22222, 38500, 47000, 53001, 59999}) {
        SCOPED_TRACE(at);
        // What a straight replay in real time played last by that read.
        Replay straight(Plan(DemoPrefix(guided, at), 0, AfterDemo::EndGame));
        std::vector<std::string> expectedSounds;
        for (const std::string& sound : straight.host.sounds) {
            expectedSounds =
                sound.ends_with(" 2") ? std::vector<std::string>{sound} : std::vector<std::string>{};
        }
        const test::DemoRun full(DemoPrefix(guided, at));

        // The seek: quick to that read, then watched; looked at when the first watched read is made.
        ScriptedHost host;
        ReplayHooks hooks;
        std::optional<ScriptedHost> atSeek;
        std::vector<uint32_t> pictureAtSeek;
        hooks.keyRead = [&](uint8_t, KeySource source) {
            if (source == KeySource::Replayed || atSeek) return;
            atSeek = host;
            if (host.shown) pictureAtSeek.assign(host.shown->Pixels().begin(), host.shown->Pixels().end());
        };
        ReplayHost replay(host, Plan(guided, at, AfterDemo::HandOver), hooks);
        Game game(replay, GamePictures());
        host.stopAt = [&](uint64_t) { return atSeek.has_value(); };
        EXPECT_THROW(GameThread(game), GameStopped);
        ASSERT_TRUE(atSeek);
        EXPECT_EQ(atSeek->frames, 1u) << "one picture, where the quick part ends";
        EXPECT_TRUE(std::equal(pictureAtSeek.begin(), pictureAtSeek.end(),
                               full.game.screen.Buffer().Pixels().begin(),
                               full.game.screen.Buffer().Pixels().end()));
        EXPECT_EQ(atSeek->sounds, expectedSounds);
    }
}

// A seek forward from where the demo is watched replays quickly from there: where it ends, the picture is
// that of a straight replay to the read, the sound that was playing stops and only a loop playing at that
// read in a straight replay is heard.
TEST(ReplayHost, ASkipForwardShowsAndSoundsWhatAStraightReplayToThatReadDoes) {
    const Demo guided = Fixture("guided-6");
    struct Skip {
        uint64_t from, to;
    };
    for (const Skip skip :
         {Skip{1, 700}, Skip{2500, 9000}, Skip{22222, 22224}, Skip{38500, 53001}, Skip{100, 59999}}) {
        SCOPED_TRACE(std::to_string(skip.from) + " to " + std::to_string(skip.to));
        Replay straight(Plan(DemoPrefix(guided, skip.to), 0, AfterDemo::EndGame));
        std::vector<std::string> expectedSounds{"stop"};
        for (const std::string& sound : straight.host.sounds) {
            if (sound.ends_with(" 2")) {
                expectedSounds = {"stop", sound};
            } else {
                expectedSounds = {"stop"};
            }
        }
        const test::DemoRun full(DemoPrefix(guided, skip.to));

        ScriptedHost host;
        ReplayHooks hooks;
        ReplayHost* replay = nullptr;
        size_t soundsBefore = 0;
        uint64_t framesBefore = 0;
        bool skipped = false;
        std::optional<ScriptedHost> atEnd;
        std::vector<uint32_t> pictureAtEnd;
        hooks.keyRead = [&](uint8_t, KeySource source) {
            if (source != KeySource::Watched || atEnd) return;
            if (!skipped) {
                soundsBefore = host.sounds.size();
                framesBefore = host.frames;
                EXPECT_TRUE(replay->SkipTo(skip.to));
                EXPECT_FALSE(replay->SkipTo(skip.from)) << "back is a new game";
                skipped = true;
                return;
            }
            atEnd = host;
            if (host.shown) pictureAtEnd.assign(host.shown->Pixels().begin(), host.shown->Pixels().end());
        };
        ReplayHost replayHost(host, Plan(guided, skip.from - 1, AfterDemo::HandOver), hooks);
        replay = &replayHost;
        Game game(replayHost, GamePictures());
        host.stopAt = [&](uint64_t) { return atEnd.has_value(); };
        EXPECT_THROW(GameThread(game), GameStopped);
        ASSERT_TRUE(atEnd);
        EXPECT_EQ(replayHost.Reads(), skip.to + 1);
        EXPECT_EQ(atEnd->frames - framesBefore, 1u) << "one picture, where the skip ends";
        EXPECT_TRUE(std::equal(pictureAtEnd.begin(), pictureAtEnd.end(),
                               full.game.screen.Buffer().Pixels().begin(),
                               full.game.screen.Buffer().Pixels().end()));
        EXPECT_EQ(std::vector<std::string>(atEnd->sounds.begin() + static_cast<std::ptrdiff_t>(soundsBefore),
                                           atEnd->sounds.end()),
                  expectedSounds);
    }
}

TEST(ReplayHost, FramesAreUnseenOnlyBeforeTheQuickPartsLastRead) {
    const Demo demo = DemoPrefix(Fixture("play-5"), 400);
    std::vector<std::pair<uint64_t, bool>> looks;
    ReplayHooks hooks;
    ReplayHost* replay = nullptr;
    hooks.whileReplaying = [&] { looks.emplace_back(replay->Reads(), replay->FramesUnseen()); };
    ScriptedHost host;
    ReplayHost host2(host, Plan(demo, 300, AfterDemo::EndGame), hooks);
    replay = &host2;
    Game game(host2, GamePictures());
    EXPECT_THROW(GameThread(game), GameStopped);
    ASSERT_FALSE(looks.empty());
    for (const auto& [reads, unseen] : looks) EXPECT_EQ(unseen, reads < 300) << reads;
    EXPECT_FALSE(host2.FramesUnseen());
    EXPECT_EQ(host2.Reads(), 400u);
}

// The program quits in the middle of a frame or a sound: the game runs on, with nothing shown or heard, to
// its next key read and stops there; a stop asked before a call ends the game at once.
TEST(ReplayHost, AHostThatEndsTheGameHasItRunOnToTheNextKeyRead) {
    const Demo demo = Fixture("play-5");
    for (uint64_t stopCall : {2, 10, 57, 300, 1201}) {
        SCOPED_TRACE(stopCall);
        ScriptedHost host;
        host.stopAt = [&](uint64_t call) { return call >= stopCall; };
        KeyMaskRuns handed;
        std::vector<bool> atRead;
        ReplayHooks hooks;
        hooks.keyRead = [&](uint8_t mask, KeySource) { handed.Add(mask); };
        ReplayHost replay(host, Plan(demo, 0, AfterDemo::EndGame), hooks);
        Game game(replay, GamePictures());
        EXPECT_THROW(GameThread(game), GameStopped);
        EXPECT_EQ(game.log.keyReads, replay.Reads()) << "no read is lost or made up";
        // What was handed out replays headless to the same state.
        EXPECT_EQ(StateDump(game.state, game.log), test::DemoRun(handed.Runs()).Dump());
        const uint64_t callsAtStop = host.calls;
        EXPECT_EQ(callsAtStop, stopCall) << "the host is not called again";
    }
    ScriptedHost host;
    int calls = 0;
    ReplayHooks hooks;
    hooks.beforeCall = [&](bool) {
        if (++calls == 40) throw GameStopped{};
    };
    ReplayHost replay(host, Plan(demo, 0, AfterDemo::EndGame), hooks);
    Game game(replay, GamePictures());
    EXPECT_THROW(GameThread(game), GameStopped);
    EXPECT_EQ(calls, 40);
}

// Fast-forward: one frame in the stride is shown, and a sound played to its end does not hold the game up.
TEST(ReplayHost, FastForwardShowsOneFrameInTheStrideAndWaitsForNoSound) {
    const Demo demo = DemoPrefix(Fixture("guided-6"), 6000);
    Replay normal(Plan(demo, 0, AfterDemo::EndGame));
    ReplayHooks hooks;
    hooks.frameStride = [] { return 8u; };
    Replay fast(Plan(demo, 0, AfterDemo::EndGame), 0, hooks);
    EXPECT_EQ(fast.host.frames, normal.host.frames / 8);
    const auto toEnd = [](const std::vector<std::string>& sounds) {
        return std::count_if(sounds.begin(), sounds.end(),
                             [](const std::string& s) { return s.ends_with(" 1"); });
    };
    EXPECT_GT(toEnd(normal.host.sounds), 0);
    EXPECT_EQ(toEnd(fast.host.sounds), 0);
    EXPECT_EQ(fast.host.sounds.size(), normal.host.sounds.size());
    EXPECT_EQ(StateDump(fast.game->state, fast.game->log), StateDump(normal.game->state, normal.game->log));
}

}  // namespace
}  // namespace krast
