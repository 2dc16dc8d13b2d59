// Checkpoints: a replay started from one reaches, at every read after it, exactly the state (logs
// included), the picture and the sound of a straight replay from the demo's first read; for every kind of
// point the game can be entered at, and for checkpoints and targets chosen at random over many demos.
#include "demo/checkpoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "demo/key_mask_runs.h"
#include "game/game_thread.h"
#include "game/state_dump.h"
#include "shell/fuzz_host.h"
#include "shell/silent_host.h"
#include "tests/test_support.h"

namespace krast {
namespace {

// The host beneath the replay, as a player meets it: every call it gets, each frame with its picture,
// in order. Its first key read is where the replay hands over: the game ends there.
struct MeetingHost : Platform {
    std::vector<std::string> calls;

    void WaitFrame(const BackBuffer& frame) override {
        size_t hash = 0;
        for (Pixel p : frame.Pixels()) hash = hash * 1000003u + p;
        calls.push_back("frame " + std::to_string(hash));
    }
    uint8_t ReadKeys(bool) override { throw GameStopped{}; }
    void LoadSound(const char* name) override { calls.push_back(std::string("load ") + name); }
    void PlaySound(int32_t slot, SoundMode mode) override {
        calls.push_back("play " + std::to_string(slot) + " " + std::to_string(static_cast<int>(mode)));
    }
    void StopSound() override { calls.push_back("stop"); }
};

// A replay of `demo` quickly to read `to`, from its first read or from `from` (with `later`, the log of
// the same replay past it), taking the checkpoints `wanted` asks for.
struct ReplayTo {
    ReplayTo(std::shared_ptr<const Demo> demo, uint64_t to, const Checkpoint* from = nullptr,
             const RunLog* later = nullptr, CheckpointTaker::Wanted wanted = {},
             CheckpointStore* store = nullptr)
        : replay(host, DemoPlan{std::move(demo), to, AfterDemo::HandOver}), game(replay, GamePictures()) {
        replay.Follow(game.state);
        if (wanted) {
            taker = std::make_unique<CheckpointTaker>(replay, std::move(wanted));
            game.entryWatcher = taker.get();
        }
        if (store) {
            store->Follow(&replay);
            game.entryWatcher = store;
        }
        Play(from, later);
        if (store) store->Follow(nullptr);
    }
    void Play(const Checkpoint* from, const RunLog* later) {
        if (from) started = StartFromCheckpoint(game, replay, *from, *later);
        if (from && !started) return;
        try {
            if (from) GameThreadFrom(game, from->point);
            GameThread(game);
        } catch (const GameStopped&) {
        }
    }
    nlohmann::json Dump() const { return StateDump(game.state, game.log); }

    MeetingHost host;
    ReplayHost replay;
    Game game;
    std::unique_ptr<CheckpointTaker> taker;
    bool started = false;
};

// The replay from `checkpoint` to read `to` against the straight one.
void ExpectSameAsStraight(const std::shared_ptr<const Demo>& demo, const Checkpoint& checkpoint,
                          const RunLog& later, uint64_t to) {
    SCOPED_TRACE("from read " + std::to_string(checkpoint.keyReads) + " to " + std::to_string(to));
    const ReplayTo straight(demo, to);
    const ReplayTo resumed(demo, to, &checkpoint, &later);
    ASSERT_TRUE(resumed.started);
    EXPECT_EQ(resumed.game.log.keyReads, to);
    EXPECT_EQ(resumed.Dump(), straight.Dump());
    EXPECT_TRUE(resumed.game.screen.Buffer().Pixels() == straight.game.screen.Buffer().Pixels());
    EXPECT_EQ(resumed.game.screen.textCol, straight.game.screen.textCol);
    EXPECT_EQ(resumed.game.screen.textRow, straight.game.screen.textRow);
    EXPECT_EQ(resumed.game.screen.textColor, straight.game.screen.textColor);
    EXPECT_EQ(resumed.game.screen.kanaRow, straight.game.screen.kanaRow);
    EXPECT_EQ(resumed.host.calls, straight.host.calls);  // the sounds heard and the pictures shown
}

std::shared_ptr<const Demo> FixtureDemo(const std::string& path) {
    std::string error;
    auto demo = LoadDemo(path, &error);
    EXPECT_TRUE(demo) << error;
    return std::make_shared<const Demo>(demo ? std::move(*demo) : Demo{});
}

// Game-like keys for `reads` reads (the fuzzer's player), beneath a replay that hands over to them.
struct GameLikeKeys : SilentHost {
    GameLikeKeys(uint32_t seed, uint64_t reads) : input(seed), left(reads) {}
    uint8_t ReadKeys(bool) override {
        if (left == 0) throw GameStopped{};
        --left;
        return input.Next(*state);
    }
    GameLikeInput input;
    uint64_t left;
    const GameState* state = nullptr;
};

// `reads` reads of `demo`, then the game-like player's `playedOn` reads from there: a game taken over.
std::shared_ptr<const Demo> TakenOver(std::shared_ptr<const Demo> demo, uint64_t reads, uint64_t playedOn,
                                      uint32_t seed) {
    GameLikeKeys keys(seed, playedOn);
    KeyMaskRuns runs;
    ReplayHooks hooks;
    hooks.keyRead = [&runs](uint8_t mask, KeySource) { runs.Add(mask); };
    ReplayHost replay(keys, DemoPlan{std::move(demo), reads, AfterDemo::HandOver, reads}, hooks);
    Game game(replay, GamePictures());
    keys.state = &game.state;
    try {
        GameThread(game);
    } catch (const GameStopped&) {
    }
    return std::make_shared<const Demo>(runs.Runs());
}

std::shared_ptr<const Demo> GameLike(uint32_t seed, uint64_t reads) {
    return std::make_shared<const Demo>(GameLikeDemo(reads, seed));
}

// What a straight replay passed at each entry point, to choose checkpoints by.
struct Passed {
    EntryPoint point;
    uint64_t reads;
    int16_t floorNo, life;
    size_t messages;
};

std::vector<Passed> EntryPointsOf(const std::shared_ptr<const Demo>& demo, RunLog* log) {
    std::vector<Passed> passed;
    const ReplayTo replay(
        demo, DemoReads(*demo), nullptr, nullptr,
        [&passed](const Game& game, EntryPoint point, uint64_t reads) {
            passed.push_back({point, reads, game.state.floorNo, game.state.life, game.log.messages.size()});
            return false;
        });
    *log = replay.game.log;
    return passed;
}

Checkpoint CheckpointAt(const std::shared_ptr<const Demo>& demo, uint64_t reads) {
    ReplayTo replay(demo, DemoReads(*demo), nullptr, nullptr,
                    [reads](const Game&, EntryPoint, uint64_t at) { return at == reads; });
    EXPECT_EQ(replay.taker->Taken().size(), 1u);
    return replay.taker->Taken().empty() ? Checkpoint{} : replay.taker->Taken().front();
}

// Each kind of point a checkpoint can be taken at: which entry point passed it is (the first that fits).
struct PointKind {
    const char* name;
    // A fixture; "taken over": play-5 taken over by the game-like player; "ending pressed": the ending's
    // demo, then Space pressed at the ending's wait.
    const char* demo;
    std::function<bool(const Passed& here, const Passed& before)> fits;
};

const PointKind kKinds[] = {
    {"the first title", "demos/mash-2.kdemo",
     [](const Passed& here, const Passed&) { return here.point == EntryPoint::TitleWait; }},
    {"the title after a game over", "demos/play-5.kdemo",
     [](const Passed& here, const Passed&) { return here.point == EntryPoint::TitleWait && here.reads > 0; }},
    {"the title after the ending", "ending pressed",
     [](const Passed& here, const Passed& before) {
         return here.point == EntryPoint::TitleWait && here.floorNo == 17 && before.floorNo == 16;
     }},
    {"a turn in the middle of a floor", "demos/guided-6.kdemo",
     [](const Passed& here, const Passed& before) {
         return here.point == EntryPoint::TurnTop && here.reads > 30000 &&
                before.point == EntryPoint::TurnTop && here.floorNo == before.floorNo &&
                here.messages == before.messages;
     }},
    {"just after a message", "demos/guided-6.kdemo",
     [](const Passed& here, const Passed& before) {
         return here.point == EntryPoint::TurnTop && before.point == EntryPoint::TurnTop &&
                here.messages > before.messages;
     }},
    {"the first turn of a new floor", "demos/guided-6.kdemo",
     [](const Passed& here, const Passed& before) {
         return here.point == EntryPoint::TurnTop && before.point == EntryPoint::TurnTop &&
                here.floorNo > before.floorNo;
     }},
    {"the turn a game is lost at", "demos/guided-6.kdemo",
     [](const Passed& here, const Passed&) { return here.point == EntryPoint::TurnTop && here.life == 0; }},
    {"after a take-over", "taken over",
     [](const Passed& here, const Passed&) {
         return here.point == EntryPoint::TurnTop && here.reads > 12000;
     }},
};

TEST(Checkpoint, EveryKindOfPointReplaysOnAsAStraightReplay) {
    for (const PointKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const std::string fixture = kind.demo;
        std::shared_ptr<const Demo> demo;
        if (fixture == "taken over") {
            demo = TakenOver(FixtureDemo(test::FixturePath("demos/play-5.kdemo")), 10000, 8000, 5);
        } else if (fixture == "ending pressed") {
            Demo pressed = *FixtureDemo(KRAST_ENDING_DEMO);
            for (const DemoRun run : {DemoRun{0, 3}, DemoRun{kBitSpace, 3}, DemoRun{0, 40}})
                pressed.runs.push_back(run);
            demo = std::make_shared<const Demo>(std::move(pressed));
        } else {
            demo = FixtureDemo(test::FixturePath(fixture));
        }
        RunLog log;
        const std::vector<Passed> passed = EntryPointsOf(demo, &log);
        size_t at = 0;
        while (at < passed.size() && !kind.fits(passed[at], passed[at > 0 ? at - 1 : 0])) ++at;
        ASSERT_LT(at, passed.size()) << "no such point in the demo";
        const Passed& here = passed[at];
        const Checkpoint checkpoint = CheckpointAt(demo, here.reads);
        EXPECT_EQ(checkpoint.point, here.point);
        const uint64_t end = DemoReads(*demo);
        for (const uint64_t to : {here.reads, here.reads + 1, here.reads + 97, here.reads + 2000, end}) {
            if (to <= end) ExpectSameAsStraight(demo, checkpoint, log, to);
        }
    }
}

// Random checkpoints over random demos (the fixtures, games of the game-like player, games taken over),
// each replayed to random reads after it.
TEST(Checkpoint, RandomCheckpointsReplayOnAsStraightReplays) {
    std::mt19937 random(20260104);
    std::vector<std::shared_ptr<const Demo>> demos;
    for (const char* name : {"demos/play-5.kdemo", "demos/mash-2.kdemo", "demos/guided-6.kdemo"})
        demos.push_back(FixtureDemo(test::FixturePath(name)));
    for (uint32_t seed = 1; seed <= 3; ++seed) demos.push_back(GameLike(seed, 15000 + 5000 * seed));
    demos.push_back(TakenOver(demos[2], 25000, 10000, 9));
    for (const std::shared_ptr<const Demo>& demo : demos) {
        const uint64_t end = DemoReads(*demo);
        RunLog log;
        const std::vector<Passed> passed = EntryPointsOf(demo, &log);
        ASSERT_FALSE(passed.empty());
        std::vector<uint64_t> chosen;
        for (int n = 0; n < 4; ++n)
            chosen.push_back(
                passed[std::uniform_int_distribution<size_t>(0, passed.size() - 1)(random)].reads);
        ReplayTo taking(demo, end, nullptr, nullptr, [&chosen](const Game&, EntryPoint, uint64_t reads) {
            return std::find(chosen.begin(), chosen.end(), reads) != chosen.end();
        });
        ASSERT_FALSE(taking.taker->Taken().empty());
        for (const Checkpoint& checkpoint : taking.taker->Taken()) {
            for (int n = 0; n < 2; ++n) {
                const uint64_t to = std::uniform_int_distribution<uint64_t>(
                    checkpoint.keyReads, std::min(end, checkpoint.keyReads + 6000))(random);
                ExpectSameAsStraight(demo, checkpoint, log, to);
            }
        }
    }
}

// The largest gap between two checkpoints of a replay, in reads.
uint64_t WidestGap(const CheckpointStore& store, uint64_t end) {
    uint64_t widest = 0, at = end;
    while (const Checkpoint* before = store.Before(at)) {
        widest = std::max(widest, at - before->keyReads);
        if (before->keyReads == 0) break;
        at = before->keyReads - 1;
    }
    return widest;
}

// Kept while a demo is replayed: spaced, within the budget, and each one replays on as a straight replay
// does, also when the replay passes its points again from a checkpoint of its own.
TEST(CheckpointStore, KeepsSpacedCheckpointsWithinItsBudget) {
    const std::shared_ptr<const Demo> demo = FixtureDemo(test::FixturePath("demos/guided-6.kdemo"));
    const uint64_t end = DemoReads(*demo);
    RunLog log;
    const std::vector<Passed> passed = EntryPointsOf(demo, &log);
    uint64_t longestTurn = 0;  // the reads between two entry points
    for (size_t i = 1; i < passed.size(); ++i)
        longestTurn = std::max(longestTurn, passed[i].reads - passed[i - 1].reads);
    longestTurn = std::max(longestTurn, end - passed.back().reads);

    struct Case {
        uint64_t spacing;
        size_t budgetCheckpoints;
        bool thins;  // the budget is too small for the spacing asked: it grows
    };
    for (const Case& c : {Case{2000, 1000, false}, Case{500, 8, true}}) {
        SCOPED_TRACE("spacing " + std::to_string(c.spacing) + ", room for " +
                     std::to_string(c.budgetCheckpoints));
        CheckpointStore store(c.spacing, c.budgetCheckpoints * CheckpointStore::kCheckpointBytes);
        ReplayTo(demo, end, nullptr, nullptr, {}, &store);
        EXPECT_LE(store.Count(), c.budgetCheckpoints);
        EXPECT_LE(store.Bytes(), c.budgetCheckpoints * CheckpointStore::kCheckpointBytes);
        EXPECT_EQ(store.Spacing() > c.spacing, c.thins);
        EXPECT_GE(store.Count(), c.thins ? c.budgetCheckpoints / 2 : end / (c.spacing + longestTurn));
        EXPECT_LE(WidestGap(store, end), 2 * (store.Spacing() + longestTurn));
        EXPECT_EQ(store.History().keyReads, passed.back().reads);
        ASSERT_NE(store.Before(0), nullptr);  // the first title

        // A seek back: replayed from a checkpoint of its own, the store gains no second one nearby.
        const Checkpoint* middle = store.Before(end / 2);
        ASSERT_NE(middle, nullptr);
        const size_t count = store.Count();
        const Checkpoint copy = *middle;
        ReplayTo again(demo, end, &copy, &store.History(), {}, &store);
        EXPECT_TRUE(again.started);
        EXPECT_EQ(store.Count(), count);
        std::mt19937 random(c.spacing);
        for (int n = 0; n < 4; ++n) {
            const Checkpoint* from = store.Before(std::uniform_int_distribution<uint64_t>(0, end)(random));
            ASSERT_NE(from, nullptr);
            ExpectSameAsStraight(
                demo, *from, store.History(),
                std::min(end, from->keyReads + std::uniform_int_distribution<uint64_t>(0, 3000)(random)));
        }
    }
}

// Only the demo's reads: once the host's keys have taken over, no checkpoint is taken.
TEST(CheckpointStore, TakesNoneOfTheHostsKeys) {
    const std::shared_ptr<const Demo> demo = FixtureDemo(test::FixturePath("demos/play-5.kdemo"));
    GameLikeKeys keys(3, 20000);
    CheckpointStore store(100, size_t{1} << 30);
    ReplayHost replay(keys, DemoPlan{demo, 5000, AfterDemo::HandOver, 5000});
    Game game(replay, GamePictures());
    keys.state = &game.state;
    store.Follow(&replay);
    game.entryWatcher = &store;
    try {
        GameThread(game);
    } catch (const GameStopped&) {
    }
    EXPECT_EQ(game.log.keyReads, 25000u);
    ASSERT_NE(store.Before(UINT64_MAX), nullptr);
    EXPECT_LE(store.Before(UINT64_MAX)->keyReads, 5000u);
    EXPECT_LE(store.History().keyReads, 5000u);
}

// A checkpoint is refused where it cannot hold: a log that does not reach it, a demo that ends before it.
TEST(Checkpoint, RefusedWhereItCannotHold) {
    const std::shared_ptr<const Demo> demo = FixtureDemo(test::FixturePath("demos/play-5.kdemo"));
    RunLog log;
    const std::vector<Passed> passed = EntryPointsOf(demo, &log);
    const Passed& late = passed[passed.size() / 2];
    const Checkpoint checkpoint = CheckpointAt(demo, late.reads);
    ASSERT_GT(checkpoint.sounds, 0u);
    RunLog shortLog = log;
    shortLog.sounds.resize(checkpoint.sounds - 1);
    EXPECT_FALSE(ReplayTo(demo, late.reads, &checkpoint, &shortLog).started);
    const auto cut = std::make_shared<const Demo>(DemoPrefix(*demo, late.reads - 1));
    EXPECT_FALSE(ReplayTo(cut, late.reads - 1, &checkpoint, &log).started);
    EXPECT_TRUE(ReplayTo(demo, late.reads, &checkpoint, &log).started);
}

}  // namespace
}  // namespace krast
