// The controls of a watched demo: commands do nothing while no demo is watched; seeks stay within the
// demo and compose while one is under way; steps are counted; a paused read waits at the host's reads
// until resumed, a step, a take-over (the demo ends at that read) or a seek.
#include "demo/demo_timeline.h"

#include <gtest/gtest.h>

#include <functional>

#include "demo/replay_host.h"

namespace krast {
namespace {

// Start is not called here, so each command must be dropped and not kept for later: the checks
// after them find no seek, pause, step, speed change or take-over waiting.
TEST(DemoTimelineTest, CommandsDoNothingWhileNoDemoIsWatched) {
    DemoTimeline timeline;
    timeline.SeekTo(5);
    timeline.TogglePause();
    timeline.StepOne();
    timeline.Faster();
    timeline.TakeOver();
    EXPECT_FALSE(timeline.TakeSeek());
    EXPECT_FALSE(timeline.Paused());
    EXPECT_FALSE(timeline.TakeStep());
    EXPECT_EQ(timeline.Speed(), ReplaySpeed::Normal);
    EXPECT_FALSE(timeline.TakeTakeOver());
}

// A seek is asked for by a command and collected by TakeSeek. While one is waiting, a relative
// jump counts from its target and not from the position: two jumps of -91 from 500 give 500 - 182
// = 318, and a seek to 0 followed by +91 gives 91, not 791.
TEST(DemoTimelineTest, SeeksStayWithinTheDemoAndComposeWhileOneIsUnderWay) {
    struct Case {
        const char* name;
        uint64_t position;
        std::function<void(DemoTimeline&)> commands;
        uint64_t target;
    };
    // The demo has 1000 reads numbered from 0, so 999 is the furthest target. INT64_MIN has no
    // positive counterpart in 64 bits, so a jump that negated it would overflow; the target must
    // still be 0.
    const Case cases[] = {
        {"to a read", 10, [](DemoTimeline& t) { t.SeekTo(500); }, 500},
        {"past the end: the last read", 10, [](DemoTimeline& t) { t.SeekTo(5000); }, 999},
        {"back past the start", 50, [](DemoTimeline& t) { t.SeekBy(-91); }, 0},
        {"forward from the position", 50, [](DemoTimeline& t) { t.SeekBy(91); }, 141},
        {"twice back: from the first target", 500, [](DemoTimeline& t) { t.SeekBy(-91), t.SeekBy(-91); },
         318},
        {"start then forward", 700, [](DemoTimeline& t) { t.SeekTo(0), t.SeekBy(91); }, 91},
        {"the most negative jump", 700, [](DemoTimeline& t) { t.SeekBy(INT64_MIN); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemoTimeline timeline;
        timeline.Start(1000, 0);
        timeline.SetPosition(c.position);
        c.commands(timeline);
        // SeekTarget only looks at the waiting seek. TakeSeek hands it over and clears it, so this
        // check has to come first.
        EXPECT_EQ(timeline.SeekTarget(), c.target);
        EXPECT_EQ(timeline.TakeSeek(), c.target);
        EXPECT_FALSE(timeline.TakeSeek()) << "carried out once";
    }
}

// Each StepOne while paused adds one step and each TakeStep uses one up, so two commands given
// before any read allow exactly two. The step asked for before the pause must not turn up later.
TEST(DemoTimelineTest, StepsAreCountedOnlyWhilePausedAndSpeedsStopAtTheirEnds) {
    DemoTimeline timeline;
    timeline.Start(100, 0);
    timeline.StepOne();
    EXPECT_FALSE(timeline.TakeStep()) << "not paused";
    timeline.TogglePause();
    timeline.StepOne();
    timeline.StepOne();
    EXPECT_TRUE(timeline.TakeStep());
    EXPECT_TRUE(timeline.TakeStep());
    EXPECT_FALSE(timeline.TakeStep());
    // Eight presses are enough to run into either end from where the speed stands; the surplus
    // ones must leave it at the end and not wrap round.
    for (int i = 0; i < 8; ++i) timeline.Faster();
    EXPECT_EQ(timeline.Speed(), ReplaySpeed::Fastest);
    for (int i = 0; i < 8; ++i) timeline.Slower();
    EXPECT_EQ(timeline.Speed(), ReplaySpeed::Half);
    EXPECT_EQ(PaceOf(ReplaySpeed::Half).repeat, 2u);
    EXPECT_EQ(PaceOf(ReplaySpeed::EightTimes).stride, 8u);
    timeline.End();
    EXPECT_FALSE(timeline.Paused()) << "the next demo starts playing";
}

// The host's reads while paused, and what each one lets happen.
struct CountingHost : Platform {
    // Called from inside each key read with its number, from 0, so a test can give a command at
    // the moment the timeline is waiting.
    std::function<void(int read)> onRead;
    int reads = 0;
    void WaitFrame(const BackBuffer&) override {}
    uint8_t ReadKeys(bool) override {
        onRead(reads++);
        // A fixed mask that the test recognises as the live host's own keys.
        return 7;
    }
    void LoadSound(const char*) override {}
    void PlaySound(int32_t, SoundMode) override {}
    void StopSound() override {}
};

// The paused read polls the live host. Reads 0 and 1 do nothing and the command comes during read
// 2, the third. Resuming, stepping or taking over then lets the paced read itself happen, the
// fourth; a seek ends the wait without it, so the count stays at 3 and no mask is returned.
TEST(DemoTimelineTest, APausedReadWaitsAtTheHostsReadsUntilResumedSteppedSoughtOrTakenOver) {
    struct Case {
        const char* name;
        std::function<void(DemoTimeline&)> atThirdWait;
        bool read;  // the paced read returns the host's keys (else: a seek is asked for)
        int hostReads;
    };
    const Case cases[] = {
        {"resumed", [](DemoTimeline& t) { t.TogglePause(); }, true, 4},
        {"a step", [](DemoTimeline& t) { t.StepOne(); }, true, 4},
        {"a seek", [](DemoTimeline& t) { t.SeekTo(3); }, false, 3},
        {"taken over", [](DemoTimeline& t) { t.TakeOver(); }, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemoTimeline timeline;
        // The last argument starts the demo paused, which is why TogglePause in the first case
        // resumes it.
        timeline.Start(100, 10, true);
        CountingHost live;
        live.onRead = [&](int read) {
            if (read == 2) c.atThirdWait(timeline);
        };
        ReplayHost host(live, std::nullopt);
        const std::optional<uint8_t> mask = PaceWatchedRead(timeline, host, live, false);
        EXPECT_EQ(mask.has_value(), c.read);
        // The fallback of 7 lets the seek case through; whether a mask came back at all is checked
        // just above.
        EXPECT_EQ(mask.value_or(7), 7);
        EXPECT_EQ(live.reads, c.hostReads);
    }
}

}  // namespace
}  // namespace krast
