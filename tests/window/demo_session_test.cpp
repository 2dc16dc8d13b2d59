// The session to continue, without a display: a quick replay hands over at the very read where the
// saved session ends, silently and without waits; a run that only saw the title leaves the saved
// session alone; a new game replaces it; Continue chosen at the title drops the run for the saved one;
// quitting during the replay loses nothing.
#include "shell/window/demo_session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "demo/key_mask_runs.h"
#include "game/state_dump.h"
#include "shell/fuzz_host.h"
#include "shell/window/files/session_length.h"
#include "tests/scratch_dir.h"
#include "tests/test_support.h"

namespace krast {
namespace {

namespace fs = std::filesystem;

// The window's Platform, scripted: `keyboard` gives each live read its mask; `quitWhen` says at each
// call whether the program quits (every call then throws GameStopped, as the window's do).
struct ScriptedWindow : Platform {
    std::function<uint8_t(uint64_t liveRead)> keyboard = [](uint64_t) { return uint8_t{0}; };
    std::function<bool()> quitWhen = [] { return false; };
    std::function<void(uint64_t liveRead)> onRead = [](uint64_t) {};
    uint64_t calls = 0, liveReads = 0, framesWaited = 0, soundsPlayed = 0, soundsLoaded = 0;
    bool reading = false;  // the call being checked is a key read
    BackBuffer lastFrame;
    std::vector<int32_t> loopsStarted;

    void Check(bool read = false) {
        ++calls;
        reading = read;
        if (quitWhen()) throw GameStopped{};
    }
    void WaitFrame(const BackBuffer& frame) override {
        Check();
        ++framesWaited;
        lastFrame = frame;
    }
    uint8_t ReadKeys(bool) override {
        Check(true);
        onRead(liveReads);
        return keyboard(liveReads++);
    }
    void LoadSound(const char*) override { ++soundsLoaded; }
    void PlaySound(int32_t slot, SoundMode mode) override {
        Check();
        ++soundsPlayed;
        if (mode == SoundMode::Loop) loopsStarted.push_back(slot);
    }
    void StopSound() override { Check(); }
};

class DemoSessionTest : public ::testing::Test {
  protected:
    fs::path SessionPath() const { return folder_ / "state" / "session.kdemo"; }
    void SaveSession(const Demo& demo) {
        fs::create_directories(SessionPath().parent_path());
        std::ofstream(SessionPath()) << FormatDemo(demo);
    }
    // The session's key reads (its notes are looked at by a test of their own).
    std::string SessionText() const { return test::WithoutNotes(test::ReadFile(SessionPath().string())); }

    // Plays a whole session over `window` until it quits; returns the exit status.
    int Play(
        const LaunchOptions& options, ScriptedWindow& window, MessageLanguage language = {},
        std::function<bool()> quitting = [] { return false; }) {
        std::string error;
        session_.reset();  // one program's session at a time: the last one ends before the next starts
        session_ = DemoSession::Prepare(options, SessionPath(), &error, clock_);
        EXPECT_TRUE(session_) << error;
        if (!session_) return -1;
        if (checkpointSpacing_) session_->SpaceCheckpoints(checkpointSpacing_);
        const WindowDemoControls controls{[] { return false; },
                                          [this](const std::string& note) { notes_.push_back(note); },
                                          [language] { return language; },
                                          std::move(quitting),
                                          nullptr,
                                          nullptr};
        try {
            session_->PlayGame(window, controls);
        } catch (const GameStopped&) {
        }
        return session_->Finish(0);
    }

    test::ScratchDir scratch_;
    fs::path folder_ = scratch_.Path();
    std::unique_ptr<DemoSession> session_;
    std::vector<std::string> notes_;
    std::function<DemoSession::Clock::time_point()> clock_ = DemoSession::Clock::now;
    uint64_t checkpointSpacing_ = 0;  // 0: the session's own
};

Demo Fixture(const std::string& name) {
    std::string error;
    auto demo = LoadDemo(test::FixturePath("demos/" + name + ".kdemo"), &error);
    EXPECT_TRUE(demo) << error;
    return demo ? *demo : Demo{};
}

// The demo as a recording of it reads: equal masks in one run.
Demo Normalised(const Demo& demo) {
    KeyMaskRuns runs;
    for (const DemoRun& run : demo.runs) runs.AddRun(run.mask, run.count);
    return runs.Runs();
}

TEST_F(DemoSessionTest, ContinuingHandsOverAtTheVeryReadWhereTheSessionEndsInAnyLanguage) {
    for (const char* name : {"play-5", "guided-6"}) {
        for (MessageLanguage language : {MessageLanguage::Japanese, MessageLanguage::English}) {
            SCOPED_TRACE(std::string(name) + " " + std::string(LanguageName(language)));
            const Demo demo = Fixture(name);
            SaveSession(demo);
            LaunchOptions options;
            options.continueSession = true;
            options.dumpStatePath = (folder_ / "handover.json").string();
            ScriptedWindow window;
            window.quitWhen = [&] { return window.reading; };  // at the first read the player would make
            EXPECT_EQ(Play(options, window, language), 0);

            const nlohmann::json expected = nlohmann::json::parse(
                test::ReadFile(test::FixturePath(std::string("demos/") + name + ".state.json")));
            EXPECT_EQ(nlohmann::json::parse(test::ReadFile(options.dumpStatePath)), expected);
            EXPECT_EQ(window.framesWaited, 1u) << "only the last picture is shown";
            EXPECT_EQ(window.soundsPlayed, 0u) << "the replay is silent";
            EXPECT_EQ(window.soundsLoaded, 15u);
            EXPECT_EQ(SessionText(), FormatDemo(Normalised(demo))) << "the session goes on as it was";
            ASSERT_GE(notes_.size(), 2u);
            EXPECT_EQ(notes_.front(), language == MessageLanguage::English
                                          ? " - continuing where you left off"
                                          : " - 続きから再開しています");
            EXPECT_EQ(notes_.back(), "");
            notes_.clear();
        }
    }
}

// A quick replay draws the play view only when a later frame would not draw over it; the picture handed
// over is still the one a replay drawing every frame ends with, wherever the session ends: in play, at a
// message, at a game over, at the title.
TEST_F(DemoSessionTest, TheHandedOverPictureIsTheLastPictureOfAFullReplayWhereverTheSessionEnds) {
    const Demo guided = Fixture("guided-6");
    std::vector<std::pair<const char*, Demo>> sessions = {{"play-5", Fixture("play-5")},
                                                          {"mash-2", Fixture("mash-2")}};
    for (uint64_t reads : {1, 700, 1200, 2500, 4000, 9000, 15000, 22222, 31000, 38500, 47000, 53001, 59999}) {
        sessions.emplace_back("guided-6 cut", DemoPrefix(guided, reads));
    }
    for (const auto& [name, demo] : sessions) {
        uint64_t reads = 0;
        for (const DemoRun& run : demo.runs) reads += run.count;
        SCOPED_TRACE(std::string(name) + ", " + std::to_string(reads) + " reads");
        SaveSession(demo);
        LaunchOptions options;
        options.continueSession = true;
        ScriptedWindow window;
        window.quitWhen = [&] { return window.reading; };
        EXPECT_EQ(Play(options, window), 0);
        const test::DemoRun full(demo);
        EXPECT_TRUE(window.lastFrame.Pixels() == full.game.screen.Buffer().Pixels());
    }
}

TEST_F(DemoSessionTest, QuittingDuringTheReplayLeavesTheSessionAsItWas) {
    const Demo demo = Fixture("guided-6");
    SaveSession(demo);
    const std::string before = SessionText();
    LaunchOptions options;
    options.continueSession = true;
    ScriptedWindow window;
    uint64_t looks = 0;
    EXPECT_EQ(Play(options, window, MessageLanguage::Japanese, [&] { return ++looks > 20000; }), 0);
    EXPECT_EQ(window.liveReads, 0u);
    EXPECT_EQ(SessionText(), before);
}

// A replay that has taken longer than a moment tells how far it has come, until the keys take over.
TEST_F(DemoSessionTest, ALongReplayTellsHowFarItHasCome) {
    Demo demo = Fixture("guided-6");
    demo.runs.push_back({0, 600000});  // long enough to be told of
    SaveSession(demo);
    LaunchOptions options;
    options.continueSession = true;
    ScriptedWindow window;
    DemoSession::Clock::time_point now{};
    clock_ = [&now] { return now; };
    std::optional<ReplayProgress> early, during, after;
    uint64_t looks = 0;
    auto quitting = [&] {
        if (++looks == 1) early = session_->Progress();
        if (looks == 300000) {
            now += std::chrono::milliseconds(249);
            EXPECT_FALSE(session_->Progress()) << "shown before the moment it waits";
            now += std::chrono::milliseconds(1);
            during = session_->Progress();
        }
        return false;
    };
    window.onRead = [&](uint64_t) { after = session_->Progress(); };
    window.quitWhen = [&] { return window.reading && window.liveReads == 1; };
    EXPECT_EQ(Play(options, window, MessageLanguage::Japanese, quitting), 0);
    EXPECT_FALSE(early) << "shown at once";
    ASSERT_TRUE(during);
    EXPECT_EQ(during->total, 660000u);
    EXPECT_GT(during->done, 0u);
    EXPECT_LE(during->done, 300000u);
    EXPECT_FALSE(after) << "still shown once the keys took over";
}

// Esc during the replay (as the window calls it): the replay ends at the game's next call, a new game
// starts at the title with the keyboard, and the session is not rewritten with the part replayed. Once
// the keyboard has it, or in a game that is no replay, there is nothing to stop.
TEST_F(DemoSessionTest, StoppingTheReplayStartsANewGameAtTheTitleAndLeavesTheSessionAsItWas) {
    const Demo demo = Fixture("guided-6");
    SaveSession(demo);
    const std::string before = SessionText();
    LaunchOptions options;
    options.continueSession = true;
    options.dumpStatePath = (folder_ / "end.json").string();
    ScriptedWindow window;
    uint64_t looks = 0;
    std::vector<bool> stops;
    auto quitting = [&] {
        if (++looks == 20000) stops.push_back(session_->StopContinuing());
        return false;
    };
    window.onRead = [&](uint64_t read) {
        if (read == 0) stops.push_back(session_->StopContinuing());  // the new game has the keyboard
    };
    window.quitWhen = [&] { return window.reading && window.liveReads == 300; };
    EXPECT_EQ(Play(options, window, MessageLanguage::Japanese, quitting), 0);
    EXPECT_EQ(stops, (std::vector<bool>{true, false}));
    EXPECT_EQ(looks, 20000u) << "the replay went on after it was stopped";
    EXPECT_EQ(SessionText(), before);
    const auto end = nlohmann::json::parse(test::ReadFile(options.dumpStatePath));
    EXPECT_EQ(end["floorNo"], 0) << "the new game is at the title";
    ASSERT_FALSE(notes_.empty());
    EXPECT_EQ(notes_.back(), "") << "no longer says it is continuing";

    // Nothing to stop at the title of a game that is no replay.
    std::string error;
    auto plain = DemoSession::Prepare(LaunchOptions{}, SessionPath(), &error);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->StopContinuing());
}

// A session whose counts add up to more than a year of play is refused as it is loaded, with its file and
// line on stderr; the game starts at the title and the file stays.
TEST_F(DemoSessionTest, ASessionLongerThanAYearOfPlayIsNotContinued) {
    std::string text = std::string(kDemoHeader) + "\n16 3\n";
    for (uint64_t reads = 3; reads <= kMostSessionReads; reads += kMaxDemoRunCount)
        text += "0 " + std::to_string(kMaxDemoRunCount) + "\n";
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    fs::create_directories(SessionPath().parent_path());
    std::ofstream(SessionPath()) << text;
    LaunchOptions options;
    options.continueSession = true;
    testing::internal::CaptureStderr();
    std::string error;
    auto session = DemoSession::Prepare(options, SessionPath(), &error);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(session) << error;
    EXPECT_EQ(said, "krast: " + SessionPath().string() + ": line " + std::to_string(lines) +
                        ": the counts add up to more than " + std::to_string(kMostSessionReads) +
                        " key reads, more than a year of play; the session cannot be continued\n");
    EXPECT_EQ(session->RequestContinue(), ContinueResult::NothingSaved);

    ScriptedWindow window;
    window.quitWhen = [&] { return window.liveReads >= 100; };
    EXPECT_EQ(Play(options, window), 0);
    EXPECT_GE(window.liveReads, 100u) << "the keyboard has the game from the start";
    EXPECT_EQ(SessionText(), text);

    // Exactly as many reads as a year of play may make: a long session, continued.
    const uint64_t lastCount = kMostSessionReads - 3 - (lines - 3) * uint64_t{kMaxDemoRunCount};
    text.replace(text.rfind("0 "), std::string::npos, "0 " + std::to_string(lastCount) + "\n");
    std::ofstream(SessionPath()) << text;
    testing::internal::CaptureStderr();
    session = DemoSession::Prepare(options, SessionPath(), &error);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_TRUE(session);
    EXPECT_EQ(session->RequestContinue(), ContinueResult::Restarting);
}

TEST_F(DemoSessionTest, ARunThatOnlySawTheTitleLeavesTheSavedSessionAndANewGameReplacesIt) {
    const Demo saved = Fixture("play-5");
    SaveSession(saved);
    const std::string before = SessionText();
    {
        ScriptedWindow window;  // nobody presses a key
        window.quitWhen = [&] { return window.liveReads >= 500; };
        EXPECT_EQ(Play(LaunchOptions{}, window), 0);
        EXPECT_EQ(SessionText(), before);
    }
    // Space starts a game; the whole run from the program's start becomes the session.
    KeyMaskRuns given;
    ScriptedWindow window;
    window.keyboard = [&](uint64_t read) {
        const uint8_t mask = read >= 3 && read < 6 ? kBitSpace : (read >= 40 && read % 7 < 3 ? kBitDown : 0);
        given.Add(mask);
        return mask;
    };
    window.quitWhen = [&] { return window.liveReads >= 300; };
    EXPECT_EQ(Play(LaunchOptions{}, window), 0);
    EXPECT_EQ(SessionText(), FormatDemo(given.Runs()));
}

TEST_F(DemoSessionTest, ContinueChosenAtTheTitleReplaysTheSavedSessionInPlaceOfTheRun) {
    const Demo saved = Fixture("play-5");
    SaveSession(saved);
    LaunchOptions options;
    ScriptedWindow window;
    std::vector<ContinueResult> results;
    auto handedOver = [&] { return notes_.size() >= 2 && notes_.back().empty(); };
    uint64_t readsAfterHandOver = 0;
    window.onRead = [&](uint64_t read) {
        if (read == 50) results.push_back(session_->RequestContinue());  // as the menu does, mid-title
        if (handedOver()) ++readsAfterHandOver;
    };
    window.quitWhen = [&] { return window.reading && readsAfterHandOver == 5; };
    EXPECT_EQ(Play(options, window), 0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], ContinueResult::Restarting);
    KeyMaskRuns expected;
    for (const DemoRun& run : saved.runs) expected.AddRun(run.mask, run.count);
    expected.AddRun(0, 5);
    EXPECT_EQ(SessionText(), FormatDemo(expected.Runs())) << "the run's own title reads are dropped";
    EXPECT_EQ(session_->RequestContinue(), ContinueResult::AlreadyThere);
}

TEST_F(DemoSessionTest, ContinueIsRefusedWithoutASessionAndWhileADemoPlaysOrRecords) {
    std::string error;
    auto plain = DemoSession::Prepare(LaunchOptions{}, SessionPath(), &error);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->RequestContinue(), ContinueResult::NothingSaved);

    SaveSession(Fixture("play-5"));
    LaunchOptions recording;
    recording.recordPath = (folder_ / "r.kdemo").string();
    auto recorded = DemoSession::Prepare(recording, SessionPath(), &error);
    ASSERT_TRUE(recorded) << error;
    EXPECT_EQ(recorded->RequestContinue(), ContinueResult::NotWithDemos);
    recorded->Abandon();
}

}  // namespace
}  // namespace krast

namespace krast {
namespace {

// The first `reads` reads of `demo` and the rest, each as a recording of it reads.
std::pair<Demo, Demo> SplitAt(const Demo& demo, uint64_t reads) {
    KeyMaskRuns first, rest;
    uint64_t read = 0;
    for (const DemoRun& run : demo.runs) {
        for (uint32_t i = 0; i < run.count; ++i) (read++ < reads ? first : rest).Add(run.mask);
    }
    return {first.Runs(), rest.Runs()};
}

bool AllReadsAre(const Demo& demo, uint8_t mask) {
    return std::all_of(demo.runs.begin(), demo.runs.end(),
                       [mask](const DemoRun& run) { return run.mask == mask; });
}

// A demo watched in the window is sought forward and back; where each seek ends the picture is that of a
// straight replay to the read; taken over there, the game records on into a new demo beside the watched
// one, which begins with the watched reads and replays to the state the window quit in; the session
// holds the same game.
TEST_F(DemoSessionTest, ASeekShowsWhatAStraightReplayShowsAndATakeOverRecordsOnFromThere) {
    const Demo guided = Fixture("guided-6");
    struct Seeks {
        uint64_t first, second;
        uint64_t checkpointSpacing;  // 0: the session's own, too far apart for this demo to gain one
        bool fromCheckpoint;         // the second seek starts from a checkpoint kept
    };
    for (const Seeks seeks :
         {Seeks{9000, 40, 0, false}, Seeks{40, 9000, 0, false}, Seeks{31000, 30999, 0, false},
          Seeks{0, 59998, 0, false}, Seeks{31000, 30999, 1000, true}, Seeks{50000, 12345, 777, true},
          Seeks{9000, 40, 1000, false}}) {
        SCOPED_TRACE(std::to_string(seeks.first) + " then " + std::to_string(seeks.second) +
                     ", checkpoints every " + std::to_string(seeks.checkpointSpacing));
        checkpointSpacing_ = seeks.checkpointSpacing;
        const fs::path watched = folder_ / "watched.kdemo";
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::copy_file(test::FixturePath("demos/guided-6.kdemo"), watched);
        LaunchOptions options;
        options.playPath = watched.string();
        options.dumpStatePath = (folder_ / "quit.json").string();
        ScriptedWindow window;
        int stage = 0;  // 0: first seek asked, 1: second asked, 2: taken over
        uint64_t liveAfter = 0;
        bool pictureAsStraight = false;
        window.onRead = [&](uint64_t) {
            DemoTimeline& timeline = session_->Watching().Timeline();
            if (stage == 0) {
                timeline.SeekTo(seeks.first);
                stage = 1;
            } else if (stage == 1 && timeline.Position() == seeks.first && !timeline.SeekTarget()) {
                timeline.SeekTo(seeks.second);
                stage = 2;
            } else if (stage == 2 && timeline.Position() == seeks.second && !timeline.SeekTarget()) {
                const test::DemoRun straight(DemoPrefix(guided, seeks.second));
                pictureAsStraight = window.lastFrame.Pixels() == straight.game.screen.Buffer().Pixels();
                timeline.TakeOver();
                stage = 3;
            } else if (stage == 3 && !timeline.Active()) {
                ++liveAfter;
            }
        };
        // The player plays on (one press), so the session becomes the game taken over.
        window.keyboard = [&](uint64_t) {
            return static_cast<uint8_t>(stage == 3 && liveAfter == 5 ? 1 : 0);
        };
        window.quitWhen = [&] { return window.reading && liveAfter >= 30; };
        EXPECT_EQ(Play(options, window), 0);
        EXPECT_TRUE(pictureAsStraight);
        EXPECT_EQ(session_->GamesFromCheckpoints(), seeks.fromCheckpoint ? 1u : 0u);

        // Taken over at the read after the one the seek ended at: that read was the demo's.
        const uint64_t takenAt = seeks.second + 1;
        const fs::path taken = folder_ / ("watched-from-" + std::to_string(takenAt) + ".kdemo");
        std::string error;
        const std::optional<Demo> recorded = LoadDemo(taken.string(), &error);
        ASSERT_TRUE(recorded) << error;
        // Its notes say which program wrote it and where it goes on from.
        ASSERT_EQ(recorded->notes.size(), 2u);
        EXPECT_TRUE(recorded->notes[0].starts_with("# krast ") && recorded->notes[0].ends_with(", window"))
            << recorded->notes[0];
        EXPECT_EQ(recorded->notes[1], "# goes on from watched.kdemo at key read " + std::to_string(takenAt));
        const auto [watchedPart, ownPart] = SplitAt(*recorded, takenAt);
        EXPECT_EQ(FormatDemo(watchedPart), FormatDemo(Normalised(DemoPrefix(guided, takenAt))));
        EXPECT_FALSE(AllReadsAre(ownPart, 0)) << "the press played on";
        EXPECT_EQ(nlohmann::json::parse(test::ReadFile(options.dumpStatePath)),
                  test::DemoRun(*recorded).Dump());
        EXPECT_EQ(SessionText(), test::WithoutNotes(test::ReadFile(taken.string())))
            << "the session is the game taken over";
        EXPECT_EQ(test::ReadFile(watched.string()),
                  test::ReadFile(test::FixturePath("demos/guided-6.kdemo")));
    }
}

// Random seeks over demos (a reference game, and games of the fuzzer's player), with checkpoints close
// together: each lands on the picture of a straight replay to its read, and the game taken over at the last
// ends where the straight replay of what it recorded ends, logs included.
TEST_F(DemoSessionTest, RandomSeeksShowWhatStraightReplaysShow) {
    std::mt19937 random(4);
    for (const int demoNo : {0, 1, 2}) {
        SCOPED_TRACE("demo " + std::to_string(demoNo));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        const fs::path watched = folder_ / "watched.kdemo";
        if (demoNo == 0) {
            fs::copy_file(test::FixturePath("demos/guided-6.kdemo"), watched);
        } else {
            std::ofstream(watched) << FormatDemo(GameLikeDemo(40000, demoNo));
        }
        std::string error;
        const std::optional<Demo> demo = LoadDemo(watched.string(), &error);
        ASSERT_TRUE(demo) << error;
        const uint64_t end = DemoReads(*demo);
        std::vector<uint64_t> targets;
        for (int n = 0; n < 6; ++n)
            targets.push_back(std::uniform_int_distribution<uint64_t>(1, end - 1)(random));
        LaunchOptions options;
        options.playPath = watched.string();
        options.dumpStatePath = (folder_ / "quit.json").string();
        checkpointSpacing_ = 600;
        ScriptedWindow window;
        size_t landed = 0, asStraight = 0;
        uint64_t liveAfter = 0;
        bool takenOver = false;
        window.onRead = [&](uint64_t) {
            DemoTimeline& timeline = session_->Watching().Timeline();
            if (takenOver) {
                if (!timeline.Active()) ++liveAfter;
                return;
            }
            if (landed > 0 && (timeline.Position() != targets[landed - 1] || timeline.SeekTarget())) return;
            if (landed > 0) {
                const test::DemoRun straight(DemoPrefix(*demo, targets[landed - 1]));
                if (window.lastFrame.Pixels() == straight.game.screen.Buffer().Pixels()) ++asStraight;
            }
            if (landed == targets.size()) {
                timeline.TakeOver();
                takenOver = true;
                return;
            }
            timeline.SeekTo(targets[landed++]);
        };
        window.keyboard = [&](uint64_t) { return static_cast<uint8_t>(liveAfter == 5 ? kBitSpace : 0); };
        window.quitWhen = [&] { return window.reading && liveAfter >= 30; };
        EXPECT_EQ(Play(options, window), 0);
        EXPECT_EQ(asStraight, targets.size());
        EXPECT_GT(session_->GamesFromCheckpoints(), 0u);
        const uint64_t takenAt = targets.back() + 1;
        const std::optional<Demo> recorded =
            LoadDemo((folder_ / ("watched-from-" + std::to_string(takenAt) + ".kdemo")).string(), &error);
        ASSERT_TRUE(recorded) << error;
        EXPECT_EQ(nlohmann::json::parse(test::ReadFile(options.dumpStatePath)),
                  test::DemoRun(*recorded).Dump());
    }
}

// Taken over, played, rewound (F6) and taken over again: the first demo recorded on ends at the rewind,
// complete, with the reads the rewind undid (it replays to the game as it was then); the second begins
// with the rewound game's reads up to its take-over and holds the line played after it, as the session.
TEST_F(DemoSessionTest, ADemoTakenOverEndsAtARewindAndTheRewoundGameTakenOverRecordsANewOne) {
    const Demo guided = Fixture("guided-6");
    const fs::path watched = folder_ / "watched.kdemo";
    fs::copy_file(test::FixturePath("demos/guided-6.kdemo"), watched);
    LaunchOptions options;
    options.playPath = watched.string();
    options.dumpStatePath = (folder_ / "quit.json").string();
    ScriptedWindow window;
    int stage = 0;  // 0 watching, 1 playing after the first take-over, 2 rewound, 3 playing again
    uint64_t played = 0, secondAt = 0;
    window.keyboard = [&](uint64_t) {
        return static_cast<uint8_t>((stage == 1 || stage == 3) && played % 7 == 3 ? 8 : 0);  // steps down
    };
    window.onRead = [&](uint64_t) {
        DemoTimeline& timeline = session_->Watching().Timeline();
        if (stage == 0 && timeline.Position() == 3000) {
            timeline.TakeOver();
            stage = 1;
        } else if (stage == 1 && !timeline.Active() && ++played == 200) {
            EXPECT_EQ(session_->RequestRewind(), WatchResult::Watching);
            stage = 2;
        } else if (stage == 2 && timeline.Active()) {
            secondAt = timeline.Position();
            timeline.TakeOver();
            stage = 3;
            played = 0;
        } else if (stage == 3 && !timeline.Active()) {
            ++played;
        }
    };
    window.quitWhen = [&] { return window.reading && stage == 3 && played >= 100; };
    EXPECT_EQ(Play(options, window), 0);

    std::string error;
    const std::optional<Demo> first = LoadDemo((folder_ / "watched-from-3001.kdemo").string(), &error);
    ASSERT_TRUE(first) << error;
    ASSERT_GT(secondAt, 0u);
    EXPECT_GT(DemoReads(*first), secondAt) << "the reads the rewind undid stay in the first";
    EXPECT_EQ(FormatDemo(DemoPrefix(*first, 3001)), FormatDemo(Normalised(DemoPrefix(guided, 3001))));
    const fs::path secondPath = folder_ / ("watched-from-" + std::to_string(secondAt) + ".kdemo");
    const std::optional<Demo> second = LoadDemo(secondPath.string(), &error);
    ASSERT_TRUE(second) << error;
    EXPECT_EQ(FormatDemo(DemoPrefix(*second, secondAt)), FormatDemo(DemoPrefix(*first, secondAt)));
    EXPECT_EQ(nlohmann::json::parse(test::ReadFile(options.dumpStatePath)), test::DemoRun(*second).Dump());
    EXPECT_EQ(SessionText(), test::WithoutNotes(test::ReadFile(secondPath.string())))
        << "the session is the same game";
}

// Rewind in one's own game: it is watched from a few seconds back, paused; taken over there, the session
// holds the game up to that read and the new play after it, and nothing of the play that was undone.
TEST_F(DemoSessionTest, RewindingAndTakingOverIsUndo) {
    const Demo guided = Fixture("guided-6");
    std::vector<uint8_t> masks;
    for (const DemoRun& run : guided.runs) masks.insert(masks.end(), run.count, run.mask);
    LaunchOptions options;
    options.dumpStatePath = (folder_ / "quit.json").string();
    ScriptedWindow window;
    constexpr uint64_t kRewindAt = 3000;
    uint64_t takenAt = 0, liveAfter = 0;
    // Until the player plays on after the take-over (one press), the session keeps the line undone.
    window.keyboard = [&](uint64_t read) {
        return read < kRewindAt ? masks[read] : static_cast<uint8_t>(takenAt > 0 && liveAfter == 5 ? 1 : 0);
    };
    bool pausedWhenRewound = false;
    std::string sessionWhenTakenOver, sessionBeforePlayingOn;
    window.onRead = [&](uint64_t read) {
        DemoTimeline& timeline = session_->Watching().Timeline();
        if (read == kRewindAt) {
            EXPECT_EQ(session_->RequestRewind(), WatchResult::Watching);
        } else if (read > kRewindAt && takenAt == 0 && timeline.Active()) {
            pausedWhenRewound = timeline.Paused();
            takenAt = timeline.Position();
            timeline.TakeOver();
            sessionWhenTakenOver = SessionText();
        } else if (takenAt > 0 && !timeline.Active()) {
            if (++liveAfter == 5) sessionBeforePlayingOn = SessionText();
        }
    };
    window.quitWhen = [&] { return window.reading && liveAfter >= 20; };
    EXPECT_EQ(Play(options, window), 0);
    EXPECT_TRUE(pausedWhenRewound);
    EXPECT_EQ(takenAt, kRewindAt + 1 - kRewindReads) << "a few seconds before the rewind";
    EXPECT_EQ(sessionBeforePlayingOn, sessionWhenTakenOver) << "the line undone is kept until play goes on";
    EXPECT_FALSE(sessionWhenTakenOver.empty()) << "the whole game was written at the rewind";

    std::string error;
    const std::optional<Demo> session = LoadDemo(SessionPath().string(), &error);
    ASSERT_TRUE(session) << error;
    const auto [kept, newPlay] = SplitAt(*session, takenAt);
    EXPECT_EQ(FormatDemo(kept), FormatDemo(Normalised(DemoPrefix(guided, takenAt))));
    EXPECT_FALSE(AllReadsAre(newPlay, 0));
    EXPECT_EQ(nlohmann::json::parse(test::ReadFile(options.dumpStatePath)), test::DemoRun(*session).Dump());
}

// A timeline key given while the rewind waits to begin (the game finishing a sound it waits for) is kept:
// T taken then takes over at the rewound game's first read.
TEST_F(DemoSessionTest, TimelineKeysGivenBeforeTheRewoundGameBeginsAreKept) {
    const Demo guided = Fixture("guided-6");
    std::vector<uint8_t> masks;
    for (const DemoRun& run : guided.runs) masks.insert(masks.end(), run.count, run.mask);
    constexpr uint64_t kRewindAt = 3000;
    ScriptedWindow window;
    bool asked = false;
    uint64_t liveAfter = 0;
    window.keyboard = [&](uint64_t read) {
        return read < kRewindAt ? masks[read] : static_cast<uint8_t>(liveAfter == 5 ? 1 : 0);
    };
    window.onRead = [&](uint64_t read) {
        if (read == kRewindAt) {
            EXPECT_EQ(session_->RequestRewind(), WatchResult::Watching);
            EXPECT_TRUE(session_->Watching().Command(TimelineCommand::TakeOver)) << "kept for the rewind";
            asked = true;
        } else if (asked && !session_->Watching().Timeline().Active()) {
            ++liveAfter;
        }
    };
    // A T lost leaves the rewound game paused: the waits there end the test too.
    window.quitWhen = [&] { return window.reading && (liveAfter >= 20 || window.liveReads > 100000); };
    EXPECT_EQ(Play(LaunchOptions{}, window), 0);
    EXPECT_GE(liveAfter, 20u) << "not taken over";
    std::string error;
    const std::optional<Demo> session = LoadDemo(SessionPath().string(), &error);
    ASSERT_TRUE(session) << error;
    const uint64_t takenAt = Theatre::RewindStart(kRewindAt + 1);
    const auto [kept, newPlay] = SplitAt(*session, takenAt);
    EXPECT_EQ(FormatDemo(kept), FormatDemo(Normalised(DemoPrefix(guided, takenAt))));
    EXPECT_FALSE(AllReadsAre(newPlay, 0));
}

// Rewind before the game has read a key: nothing to rewind; the game plays on as if it was not asked.
TEST_F(DemoSessionTest, RewindBeforeTheFirstReadIsDropped) {
    LaunchOptions options;
    options.dumpStatePath = (folder_ / "quit.json").string();
    ScriptedWindow window;
    window.quitWhen = [&] {
        if (window.calls == 1) {
            EXPECT_EQ(session_->RequestRewind(), WatchResult::NothingToRewind);
        }
        return window.reading && window.liveReads >= 20;
    };
    EXPECT_EQ(Play(options, window), 0);
    EXPECT_FALSE(session_->Watching().Timeline().Active());
    EXPECT_EQ(nlohmann::json::parse(test::ReadFile(options.dumpStatePath))["keyReads"], 20);
}

// Rewind (F6) at the title, before this run has reached a game: nothing to rewind; the session on disk
// stays the one to continue, and Continue still offers it.
TEST_F(DemoSessionTest, RewindAtTheTitleSaysSoAndChangesNothing) {
    const Demo saved = Fixture("play-5");
    SaveSession(saved);
    const std::string before = SessionText();
    ScriptedWindow window;
    std::vector<WatchResult> rewinds;
    std::vector<ContinueResult> continues;
    std::string sessionAfterRewind;
    auto handedOver = [&] { return notes_.size() >= 2 && notes_.back().empty(); };
    uint64_t readsAfterHandOver = 0;
    window.onRead = [&](uint64_t read) {
        if (read == 50) rewinds.push_back(session_->RequestRewind());
        if (read == 60) {
            EXPECT_FALSE(session_->Watching().Timeline().Active());
            sessionAfterRewind = SessionText();
            continues.push_back(session_->RequestContinue());
        }
        if (handedOver()) ++readsAfterHandOver;
    };
    window.quitWhen = [&] { return window.reading && readsAfterHandOver == 5; };
    EXPECT_EQ(Play(LaunchOptions{}, window), 0);
    EXPECT_EQ(rewinds, std::vector<WatchResult>{WatchResult::NothingToRewind});
    EXPECT_EQ(sessionAfterRewind, before);
    EXPECT_EQ(continues, std::vector<ContinueResult>{ContinueResult::Restarting}) << "the session is offered";
    KeyMaskRuns expected;
    for (const DemoRun& run : saved.runs) expected.AddRun(run.mask, run.count);
    expected.AddRun(0, 5);
    EXPECT_EQ(SessionText(), FormatDemo(expected.Runs())) << "continued, not replaced";
}

// A demo watched to its end waits there, paused at its last read, and the player's game stays the one to
// continue when the program quits without a game key pressed.
TEST_F(DemoSessionTest, ADemoWatchedToItsEndWaitsThereAndLeavesTheSessionAsItWas) {
    SaveSession(Fixture("guided-6"));
    const std::string before = SessionText();
    LaunchOptions options;
    options.playPath = test::FixturePath("demos/play-5.kdemo");
    const uint64_t length = DemoReads(Fixture("play-5"));
    ScriptedWindow window;
    int waitsAtEnd = 0;
    window.onRead = [&](uint64_t) {
        if (session_->Watching().State() == WatchState::AtEnd) {
            ++waitsAtEnd;
            EXPECT_EQ(session_->Watching().Timeline().Position(), length);
        }
    };
    window.quitWhen = [&] { return waitsAtEnd >= 20; };
    EXPECT_EQ(Play(options, window), 0);
    EXPECT_EQ(SessionText(), before);
}

// A demo dropped on the window: a file that is no demo is refused with the reason; while --record records
// the game, neither a dropped demo nor Rewind is taken.
TEST_F(DemoSessionTest, ADroppedFileMustBeADemoAndNothingIsWatchedWhileRecording) {
    std::ofstream(folder_ / "notes.txt") << "not a demo\n";
    std::string error;
    LaunchOptions plain;
    auto session = DemoSession::Prepare(plain, SessionPath(), &error);
    ASSERT_TRUE(session) << error;
    EXPECT_EQ(session->RequestWatch(folder_ / "notes.txt", &error), WatchResult::BadDemo);
    EXPECT_NE(error.find("notes.txt"), std::string::npos) << error;
    EXPECT_EQ(session->RequestWatch(test::FixturePath("demos/play-5.kdemo"), &error), WatchResult::Watching);
    session.reset();

    LaunchOptions recording;
    recording.recordPath = (folder_ / "r.kdemo").string();
    session = DemoSession::Prepare(recording, SessionPath(), &error);
    ASSERT_TRUE(session) << error;
    EXPECT_EQ(session->RequestWatch(test::FixturePath("demos/play-5.kdemo"), &error),
              WatchResult::NotWhileRecording);
    EXPECT_EQ(session->RequestRewind(), WatchResult::NotWhileRecording);
    session->Abandon();
}

}  // namespace
}  // namespace krast
