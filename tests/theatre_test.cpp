// The rules of watching a demo: each command in each state, the keys' table, the demo's end (paused at
// its last read, from where it is sought back, watched again or taken over), a paused read's waits, the
// rewind's start, and the pace of each speed as the host sees it (the waits for frames, the clock).
#include "demo/theatre.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "screen/back_buffer.h"
#include "tests/test_support.h"

namespace krast {
namespace {

// Tests the theatre in two ways. Some tests give it commands directly, set the timeline's position
// by hand and look at the state and the requests that result. The others run it under a ReplayHost
// whose hooks ask the theatre about each watched read and frame, while a scripted host stands for
// the player's side and gives commands from inside its own reads. A seek back cannot be done
// within a running game: the read throws GameStopped, and AfterStop then gives the plan for the
// game that replaces it.
constexpr uint64_t kLength = 10000;

std::shared_ptr<const Demo> DemoOf(uint64_t reads, uint8_t mask = 1) {
    // The whole demo is one run of equal reads, so whichever read is handed on gives the same
    // mask. This DemoRun is the demo's own type, not the helper of that name in krast::test.
    return std::make_shared<const Demo>(Demo{{DemoRun{mask, static_cast<uint32_t>(reads)}}});
}

// A theatre watching a demo of kLength reads at read 5000 in `state`.
void Into(Theatre& theatre, WatchState state) {
    if (state == WatchState::None) return;
    // No game runs here to make the reads, so the position they would have brought is set by hand.
    // The third argument starts the watch paused, which holds for AtEnd too.
    theatre.Watch(DemoOf(kLength), 5000, state != WatchState::Playing);
    theatre.Timeline().SetPosition(5000);
    if (state == WatchState::AtEnd) {
        theatre.Timeline().SetPosition(kLength);
        theatre.Timeline().ReachEnd();
    }
}

TEST(TheatreTest, EachCommandInEachState) {
    using C = TimelineCommand;
    using S = WatchState;
    // Empty rather than 0, because a seek to read 0 is a real one: ToStart asks for it.
    constexpr std::optional<uint64_t> kNoSeek;
    struct Case {
        C command;
        S state;
        bool accepted;
        std::optional<uint64_t> seek;  // the seek asked for
        S after;                       // the state it leaves (before any seek is carried out)
    };
    // The expected seeks take one read of this demo for one tick, so a jump is plain arithmetic on
    // read numbers. Accepted and seeking are separate: at the end ForwardJump is accepted but asks
    // for nothing, while StepForward is refused.
    const Case cases[] = {
        // Nothing watched: nothing is the timeline's, every key stays the game's.
        {C::PauseResume, S::None, false, kNoSeek, S::None},
        {C::BackJump, S::None, false, kNoSeek, S::None},
        {C::StepForward, S::None, false, kNoSeek, S::None},
        {C::TakeOver, S::None, false, kNoSeek, S::None},
        // Playing.
        {C::PauseResume, S::Playing, true, kNoSeek, S::Paused},
        {C::BackJump, S::Playing, true, 5000 - kJumpTicks, S::Playing},
        {C::ForwardJump, S::Playing, true, 5000 + kJumpTicks, S::Playing},
        {C::BackMinute, S::Playing, true, 5000 - kMinuteTicks, S::Playing},
        {C::ForwardMinute, S::Playing, true, 5000 + kMinuteTicks, S::Playing},
        {C::ToStart, S::Playing, true, 0, S::Playing},
        {C::ToEnd, S::Playing, true, kLength - 1, S::Playing},
        {C::StepBack, S::Playing, false, kNoSeek, S::Playing},  // steps only while paused
        {C::StepForward, S::Playing, false, kNoSeek, S::Playing},
        {C::Slower, S::Playing, true, kNoSeek, S::Playing},
        {C::TakeOver, S::Playing, true, kNoSeek, S::Playing},
        // Paused.
        {C::PauseResume, S::Paused, true, kNoSeek, S::Playing},
        {C::BackJump, S::Paused, true, 5000 - kJumpTicks, S::Paused},
        {C::StepBack, S::Paused, true, 4999, S::Paused},
        {C::StepForward, S::Paused, true, kNoSeek, S::Paused},
        {C::Faster, S::Paused, true, kNoSeek, S::Paused},
        // At the end: paused at the last read; back, watched again, or taken over; nothing further on.
        {C::PauseResume, S::AtEnd, true, 0, S::Playing},
        {C::BackJump, S::AtEnd, true, kLength - kJumpTicks, S::AtEnd},
        {C::BackMinute, S::AtEnd, true, kLength - kMinuteTicks, S::AtEnd},
        {C::ForwardJump, S::AtEnd, true, kNoSeek, S::AtEnd},
        {C::ForwardMinute, S::AtEnd, true, kNoSeek, S::AtEnd},
        {C::ToEnd, S::AtEnd, true, kNoSeek, S::AtEnd},
        {C::ToStart, S::AtEnd, true, 0, S::AtEnd},
        {C::StepBack, S::AtEnd, true, kLength - 1, S::AtEnd},
        {C::StepForward, S::AtEnd, false, kNoSeek, S::AtEnd},
        {C::TakeOver, S::AtEnd, true, kNoSeek, S::AtEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << static_cast<int>(c.command) << " in state "
                                        << static_cast<int>(c.state));
        // A new theatre for each case, since a speed or a request left by one command would show
        // up in the checks of the next.
        Theatre theatre;
        Into(theatre, c.state);
        EXPECT_EQ(theatre.Command(c.command), c.accepted);
        EXPECT_EQ(theatre.Timeline().SeekTarget(), c.seek);
        EXPECT_EQ(theatre.State(), c.after);
        // A step and a take-over are requests apart from the state: an accepted StepForward leaves
        // the theatre Paused and is seen only here.
        const bool stepped = theatre.Timeline().TakeStep();
        EXPECT_EQ(stepped, c.command == C::StepForward && c.accepted);
        EXPECT_EQ(theatre.Timeline().TakeTakeOver(), c.command == C::TakeOver && c.accepted);
        const ReplaySpeed speed = theatre.Timeline().Speed();
        EXPECT_EQ(speed, c.command == C::Slower   ? ReplaySpeed::Half
                         : c.command == C::Faster ? ReplaySpeed::Twice
                                                  : ReplaySpeed::Normal);
    }
}

TEST(TheatreTest, KeysAreNamedAsTheKeySettingsNameThemAndEnterIsTheGames) {
    const std::pair<const char*, std::optional<TimelineCommand>> cases[] = {
        {"Space", TimelineCommand::PauseResume},
        {"Left", TimelineCommand::BackJump},
        {"Right", TimelineCommand::ForwardJump},
        {"Down", TimelineCommand::BackMinute},
        {"Up", TimelineCommand::ForwardMinute},
        {"PageUp", TimelineCommand::PreviousFloor},
        {"PageDown", TimelineCommand::NextFloor},
        {"Home", TimelineCommand::ToStart},
        {"End", TimelineCommand::ToEnd},
        {",", TimelineCommand::StepBack},
        {".", TimelineCommand::StepForward},
        {"Keypad -", TimelineCommand::Slower},
        {"=", TimelineCommand::Faster},
        {"+", TimelineCommand::Faster},
        {"T", TimelineCommand::TakeOver},
        {"Return", std::nullopt},
        {"Keypad Enter", std::nullopt},
        {"", std::nullopt},
        {"F6", std::nullopt},
    };
    for (const auto& [key, command] : cases) EXPECT_EQ(TimelineCommandOfKey(key), command) << key;
    // Guards the table itself: if another rule also claimed a rule's first key and won, the lookup
    // would give the wrong command.
    for (const TimelineCommandRule& rule : TimelineCommandRules()) {
        EXPECT_FALSE(rule.name.empty());
        EXPECT_FALSE(rule.keysShown.empty());
        EXPECT_FALSE(rule.english.empty());
        EXPECT_FALSE(rule.japanese.empty());
        EXPECT_EQ(TimelineCommandOfKey(rule.keys[0]), rule.command) << rule.name << ": a key gives it";
    }
}

// A demo where reads and ticks differ: the jumps go by its game time, the floor keys to where floors
// begin (game 2 of it: floors from reads 730 and 1038, game 3 from read 1105).
TEST(TheatreTest, JumpsGoByGameTimeAndTheFloorKeysToTheFloorsStarts) {
    std::string error;
    std::optional<Demo> loaded = LoadDemo(test::FixturePath("demos/guided-6.kdemo"), &error);
    // Has to stop the test here, as the next line takes the demo out of the optional.
    ASSERT_TRUE(loaded) << error;
    const auto demo = std::make_shared<const Demo>(std::move(*loaded));
    Theatre theatre;
    EXPECT_FALSE(theatre.Map()) << "nothing watched yet";
    using C = TimelineCommand;
    struct Case {
        uint64_t at;
        C command;
        std::optional<uint64_t> seek;  // none: computed from the map below
    };
    // PreviousFloor goes by how far into a floor the read is: from 1090, 52 reads in, it returns
    // to that floor's start at 1038, but from 1040, only 2 reads in, it goes on to the floor
    // before, at 730. NextFloor from 1038 must leave the floor that starts right there and find
    // 1105.
    const Case cases[] = {
        {1038, C::NextFloor, 1105},    {1090, C::PreviousFloor, 1038}, {1040, C::PreviousFloor, 730},
        {2, C::PreviousFloor, {}},     {1038, C::ForwardJump, {}},     {1097, C::BackJump, {}},
        {30000, C::ForwardMinute, {}}, {30000, C::BackMinute, {}},
    };
    std::shared_ptr<const DemoMap> first;
    for (const Case& c : cases) {
        theatre.Watch(demo, c.at, true);
        theatre.Timeline().SetPosition(c.at);
        const std::shared_ptr<const DemoMap> map = theatre.Map();
        ASSERT_TRUE(map);
        if (!first) first = map;
        // Compares addresses: watching the same demo again must give the very same map, not an
        // equal one. Holding `first` keeps that map alive, so a later one could not turn up at its
        // address.
        EXPECT_EQ(map, first) << "looked at once for the demo";
        EXPECT_TRUE(theatre.Command(c.command));
        // The cast comes before the minus, so that a jump back is a negative number even where the
        // constant is unsigned. Floor keys fall into the last branch too, but their result is not
        // used.
        const int64_t ticks = c.command == C::ForwardJump     ? static_cast<int64_t>(kJumpTicks)
                              : c.command == C::BackJump      ? -static_cast<int64_t>(kJumpTicks)
                              : c.command == C::ForwardMinute ? static_cast<int64_t>(kMinuteTicks)
                                                              : -static_cast<int64_t>(kMinuteTicks);
        // For a floor key an empty `seek` is the expectation itself: from read 2 there is no
        // earlier floor to go to, so PreviousFloor is accepted and asks for no seek. For the jumps
        // the target comes from the map.
        const bool floorKey = c.command == C::NextFloor || c.command == C::PreviousFloor;
        const std::optional<uint64_t> wanted = floorKey ? c.seek : map->Jump(c.at, ticks);
        EXPECT_EQ(theatre.Timeline().SeekTarget(), wanted) << c.at << " " << static_cast<int>(c.command);
        // The theatre is shared by all cases and one of them expects no seek, so this case's seek
        // is taken away first.
        theatre.Timeline().TakeSeek();
    }
    // The loop takes its expected jumps from the same map, so it would also pass if the map merely
    // added reads; this shows that it does not.
    EXPECT_NE(theatre.Map()->Jump(1038, kJumpTicks), 1038 + kJumpTicks) << "a jump not of reads";
}

TEST(TheatreTest, CommandsBeforeAnExpectedWatchBeginsAreKeptForIt) {
    Theatre theatre;
    EXPECT_FALSE(theatre.Command(TimelineCommand::TakeOver)) << "nothing watched or expected";
    theatre.Expect();
    EXPECT_TRUE(theatre.Command(TimelineCommand::Faster));
    EXPECT_TRUE(theatre.Command(TimelineCommand::TakeOver));
    // The watch begins with both earlier commands in force: the speed is already Twice and the
    // take-over is waiting to be picked up.
    theatre.Watch(DemoOf(100), 50, true);
    EXPECT_EQ(theatre.Timeline().Speed(), ReplaySpeed::Twice);
    EXPECT_TRUE(theatre.Timeline().TakeTakeOver());
    // Expect covers one watch. Once that is stopped the theatre refuses commands again, until the
    // next Expect or Watch.
    theatre.Stop();
    EXPECT_FALSE(theatre.Command(TimelineCommand::TakeOver)) << "kept once";

    theatre.Expect();
    EXPECT_TRUE(theatre.Command(TimelineCommand::TakeOver));
    theatre.Unexpect();  // the watch did not come
    theatre.Watch(DemoOf(100), 50, true);
    EXPECT_FALSE(theatre.Timeline().TakeTakeOver());
}

TEST(TheatreTest, ARewindStartsAJumpBackAndNeverBeforeTheStart) {
    // The start lies 91 reads back: 3000 gives 2909 and 92 gives 1. From 91 down it stays at 0,
    // where a plain unsigned subtraction would wrap round to a huge read number.
    const std::pair<uint64_t, uint64_t> cases[] = {{0, 0}, {1, 0}, {91, 0}, {92, 1}, {3000, 2909}};
    for (const auto& [reads, start] : cases) EXPECT_EQ(Theatre::RewindStart(reads), start) << reads;
}

// The host's side: its reads (each one may act on the theatre) and its waits for frames.
struct ScriptedHost : Platform {
    // Does nothing by default, as calling an empty std::function would throw.
    std::function<void(int read)> onRead = [](int) {};
    int reads = 0;
    int frameWaits = 0;
    // Only counts, so the tests measure the pace without spending the time.
    void WaitFrame(const BackBuffer&) override { ++frameWaits; }
    uint8_t ReadKeys(bool) override {
        // The callback gets the number of reads before this one, so the third read passes 2.
        onRead(reads++);
        // Unlike the masks of the demos here (1 and 5), so the value of a read tells whether the
        // demo or the player gave it.
        return 7;
    }
    void LoadSound(const char*) override {}
    void PlaySound(int32_t, SoundMode) override {}
    void StopSound() override {}
};

// A game's reads of a demo of `reads` reads watched through `theatre`.
struct WatchedGame {
    Theatre& theatre;
    // Declared before `host`, which reads through it and so must be destroyed first.
    ScriptedHost live;
    std::unique_ptr<ReplayHost> host;
    WatchedGame(Theatre& theatre, std::optional<DemoPlan> plan) : theatre(theatre) {
        ReplayHooks hooks;
        // In this constructor `theatre` alone is the parameter, which is gone by the time the
        // hooks run, so they reach the member through `this`. For the same reason a WatchedGame
        // must stay where it was built.
        hooks.frameStride = [this] { return this->theatre.FrameStride(); };
        hooks.frameRepeat = [this] { return this->theatre.FrameRepeat(); };
        hooks.frameShown = [this] { return this->theatre.FrameShown(); };
        hooks.paceWatchedRead = [this](bool polling) {
            // Without a mask the read cannot be handed on as it stands. If the seek needs a new
            // game, the exception carries control out of the game's read to whoever runs it;
            // otherwise the read gives mask 0.
            const std::optional<uint8_t> mask = this->theatre.PaceRead(*host, live, polling);
            if (mask) return *mask;
            if (this->theatre.SeekNeedsNewGame(*host)) throw GameStopped{};
            return uint8_t{0};
        };
        hooks.keyRead = [this](uint8_t, KeySource source) {
            // Reads answered by the live host are not the demo's, so the theatre is not told of
            // them.
            if (source != KeySource::Live) this->theatre.Read(*host);
        };
        // `host` is null until this assignment is done, so the hooks that use *host can run only
        // after the ReplayHost is built.
        host = std::make_unique<ReplayHost>(live, std::move(plan), std::move(hooks));
    }
};

TEST(TheatreTest, APausedReadWaitsAtTheHostsReadsUntilResumedSteppedSoughtOrTakenOver) {
    struct Case {
        const char* name;
        TimelineCommand atThirdWait;
        bool read;  // the paced read hands a read on (else the game stops for a seek back)
        bool demoLeft;
    };
    const Case cases[] = {
        {"resumed", TimelineCommand::PauseResume, true, true},
        {"a step", TimelineCommand::StepForward, true, true},
        {"a seek back", TimelineCommand::ToStart, false, true},
        {"taken over: the demo ends at this read", TimelineCommand::TakeOver, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Theatre theatre;
        WatchedGame game(theatre, theatre.Watch(DemoOf(100, 5), 0, true));
        // The host's reads are the only place where the test gets control while ReadKeys waits, so
        // the command is given from there.
        game.live.onRead = [&](int read) {
            if (read == 2) theatre.Command(c.atThirdWait);
        };
        std::optional<uint8_t> mask;
        try {
            mask = game.host->ReadKeys(false);
        } catch (const GameStopped&) {
        }
        EXPECT_EQ(mask.has_value(), c.read);
        // The demo's mask while it is watched; the host's own from a take-over on.
        if (mask) {
            EXPECT_EQ(*mask, c.demoLeft ? 5 : 7);
        }
        EXPECT_EQ(game.host->DemoLeft(), c.demoLeft);
        // Three waits, the command coming in the third, and one more live read when the read is
        // handed on. The seek back stops the game without that fourth read.
        EXPECT_EQ(game.live.reads, c.read ? 4 : 3);
        if (!c.read) {
            const std::optional<DemoPlan> again = theatre.AfterStop();
            ASSERT_TRUE(again);
            // The new game runs through quickReads reads to reach the place sought; for the start
            // there are none.
            EXPECT_EQ(again->quickReads, 0u);
        }
    }
}

TEST(TheatreTest, AtTheEndTheDemoWaitsPausedAtItsLastReadUntilSoughtWatchedAgainOrTakenOver) {
    struct Case {
        const char* name;
        TimelineCommand command;
        bool handedOver;  // the player's keys read at that read; else a new game watches the demo again
        WatchState next;
    };
    const Case cases[] = {
        {"taken over", TimelineCommand::TakeOver, true, WatchState::AtEnd},
        {"watched again", TimelineCommand::PauseResume, false, WatchState::Playing},
        {"sought back", TimelineCommand::BackJump, false, WatchState::Paused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Theatre theatre;
        WatchedGame game(theatre, theatre.Watch(DemoOf(200, 5), 0, false));
        for (int read = 0; read < 200; ++read) ASSERT_EQ(game.host->ReadKeys(false), 5);
        int waits = 0;
        // Set only after the demo's 200 reads, so `waits` counts nothing but the host's reads
        // during the 201st, the one past the end.
        game.live.onRead = [&](int) {
            ++waits;
            EXPECT_EQ(theatre.State(), WatchState::AtEnd);
            EXPECT_TRUE(theatre.Timeline().Paused());
            EXPECT_EQ(theatre.Timeline().Position(), 200u) << "the last read";
            if (waits == 5) theatre.Command(c.command);
        };
        std::optional<uint8_t> mask;
        try {
            mask = game.host->ReadKeys(false);
        } catch (const GameStopped&) {
        }
        EXPECT_EQ(mask.has_value(), c.handedOver);
        if (mask) {
            EXPECT_EQ(*mask, 7) << "the player's keys";
        }
        EXPECT_GE(waits, 5) << "it waited at the end";
        if (c.handedOver) continue;
        const std::optional<DemoPlan> again = theatre.AfterStop();
        ASSERT_TRUE(again);
        // Watching again starts from nothing, while the jump back counts from the end at 200. That
        // one also stays paused on arrival, as the end itself was a pause.
        EXPECT_EQ(again->quickReads, c.command == TimelineCommand::PauseResume ? 0u : 200 - kJumpTicks);
        EXPECT_EQ(theatre.State(), c.next);
    }
}

TEST(TheatreTest, EachSpeedWaitsForFramesAsItsPaceSaysAndTheFastestGoesByTheClock) {
    Theatre::Clock::time_point now{};
    struct Case {
        const char* name;
        int faster;  // steps up from normal (negative: slower)
        std::function<void(int frame)> clock;
        int frameWaits;  // for 64 frames
    };
    // Each step up doubles the pace: three steps wait for one frame in eight, 64 / 8 = 8. On the
    // fastest the clock moves before each frame, so frames come at 50, 100 and so on to 3200 ms;
    // those at 50, 250 and on to 3050 are waited for, which makes 16.
    const Case cases[] = {
        {"half: each frame waited for twice", -1, nullptr, 128},
        {"normal", 0, nullptr, 64},
        {"twice: one frame in two", 1, nullptr, 32},
        {"eight times", 3, nullptr, 8},
        {"fastest, the clock standing: the first only", 4, [](int) {}, 1},
        {"fastest, a frame each 50 ms: one each 200 ms", 4,
         [&now](int) { now += std::chrono::milliseconds(50); }, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case moves the clock, so each case sets it back. It is declared outside the
        // loop because every theatre's clock refers to it.
        now = {};
        Theatre theatre([&now] { return now; });
        WatchedGame game(theatre, theatre.Watch(DemoOf(1000), 0, false));
        for (int i = 0; i < c.faster; ++i) theatre.Command(TimelineCommand::Faster);
        for (int i = 0; i > c.faster; --i) theatre.Command(TimelineCommand::Slower);
        game.host->ReadKeys(false);  // now watching
        const BackBuffer frame;
        for (int f = 0; f < 64; ++f) {
            if (c.clock) c.clock(f);
            game.host->WaitFrame(frame);
        }
        EXPECT_EQ(game.live.frameWaits, c.frameWaits);
    }
}

TEST(TheatreTest, PausedTheLastFrameTheSpeedLeftUnshownIsShown) {
    Theatre theatre;
    WatchedGame game(theatre, theatre.Watch(DemoOf(1000), 0, false));
    for (int i = 0; i < 3; ++i) theatre.Command(TimelineCommand::Faster);  // one frame in eight
    game.host->ReadKeys(false);
    const BackBuffer frame;
    // Five frames are fewer than the eight that make one shown, so none has reached the host yet.
    for (int f = 0; f < 5; ++f) game.host->WaitFrame(frame);
    EXPECT_EQ(game.live.frameWaits, 0);
    theatre.Command(TimelineCommand::PauseResume);
    // Resumes from within the paused read, which would otherwise go on waiting and never return.
    game.live.onRead = [&](int) { theatre.Command(TimelineCommand::PauseResume); };
    game.host->ReadKeys(false);
    EXPECT_EQ(game.live.frameWaits, 1) << "the picture of the read it paused at";
}

}  // namespace
}  // namespace krast
