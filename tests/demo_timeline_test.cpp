// The controls of a watched demo: commands do nothing while no demo is watched; seeks stay within the
// demo and compose while one is under way; steps are counted (what each command does in each state, and
// the waits of a paused read, are theatre_test's).
#include "demo/demo_timeline.h"

#include <gtest/gtest.h>

#include <functional>

namespace krast {
namespace {

// Each test drives a bare DemoTimeline with no replay behind it: commands go in as a viewer gives
// them, and the Take calls collect what is pending. A take uses up what it returns, so the order
// of the calls matters. Without Start, as here, nothing may be left pending.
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

TEST(DemoTimelineTest, SeeksStayWithinTheDemoAndComposeWhileOneIsUnderWay) {
    struct Case {
        const char* name;
        uint64_t position;
        std::function<void(DemoTimeline&)> commands;
        uint64_t target;
    };
    // The demo has 1000 reads, so targets are held to 0..999. A second jump counts from the
    // pending target, not the position: 500 - 91 = 409, then 409 - 91 = 318. INT64_MIN has no
    // positive counterpart in int64_t, so a plain negation of it would overflow.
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
        // Looking at the target leaves it pending; only the take below clears it.
        EXPECT_EQ(timeline.SeekTarget(), c.target);
        EXPECT_EQ(timeline.TakeSeek(), c.target);
        EXPECT_FALSE(timeline.TakeSeek()) << "carried out once";
    }
}

TEST(DemoTimelineTest, StepsAreCountedOnlyWhilePausedAndSpeedsStopAtTheirEnds) {
    DemoTimeline timeline;
    timeline.Start(100, 0);
    // This step is dropped, not saved up: after the pause, two steps give exactly two takes.
    timeline.StepOne();
    EXPECT_FALSE(timeline.TakeStep()) << "not paused";
    timeline.TogglePause();
    timeline.StepOne();
    timeline.StepOne();
    EXPECT_TRUE(timeline.TakeStep());
    EXPECT_TRUE(timeline.TakeStep());
    EXPECT_FALSE(timeline.TakeStep());
    for (int i = 0; i < 8; ++i) timeline.Faster();
    EXPECT_EQ(timeline.Speed(), ReplaySpeed::Fastest);
    for (int i = 0; i < 8; ++i) timeline.Slower();
    EXPECT_EQ(timeline.Speed(), ReplaySpeed::Half);
    // The timeline is still paused here, so End itself has to clear the pause.
    timeline.End();
    EXPECT_FALSE(timeline.Paused()) << "the next demo starts playing";
}

}  // namespace
}  // namespace krast
