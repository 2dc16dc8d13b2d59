// Where a demo's time and floors are: the clock's words, the ticks at each read against a replay stopped
// there, jumps by game time, the floor under a read and the floors before and after it.
#include "demo/demo_map.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace krast {
namespace {

TEST(GameClock, MinutesAndSecondsThenHours) {
    struct Case {
        uint64_t ticks;
        const char* shown;
    };
    for (const Case c :
         {Case{0, "0:00"}, Case{18, "0:00"}, Case{19, "0:01"}, Case{1091, "1:00"}, Case{10910, "10:00"},
          Case{65454, "59:59"}, Case{65456, "1:00:00"}, Case{1571000, "24:00:05"}}) {
        EXPECT_EQ(GameClock(c.ticks), c.shown) << c.ticks;
    }
}

class GuidedDemoMap : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string error;
        std::optional<Demo> demo = LoadDemo(test::FixturePath("demos/guided-6.kdemo"), &error);
        ASSERT_TRUE(demo) << error;
        demo_ = std::make_shared<const Demo>(std::move(*demo));
        map_ = DemoMap::Of(demo_);
    }
    static void TearDownTestSuite() {
        map_.reset();
        demo_.reset();
    }
    static std::shared_ptr<const Demo> demo_;
    static std::shared_ptr<const DemoMap> map_;
};
std::shared_ptr<const Demo> GuidedDemoMap::demo_;
std::shared_ptr<const DemoMap> GuidedDemoMap::map_;

// A replay stopped before read N has counted the ticks the map says are before it.
TEST_F(GuidedDemoMap, TicksAtAReadAreThoseOfAReplayStoppedThere) {
    ASSERT_TRUE(map_);
    EXPECT_EQ(map_->Reads(), 60000u);
    EXPECT_EQ(map_->Ticks(), 59210u);  // the reference dump's waitFrames
    for (const uint64_t read : {0, 1, 4, 379, 1038, 1097, 1105, 30000, 59999, 60000}) {
        const test::DemoRun stopped(DemoPrefix(*demo_, read));
        EXPECT_EQ(map_->TicksAt(read), stopped.game.log.waitFrames) << read;
        // And back: the first read at those ticks is this one or one of a poll before it at the same tick.
        const uint64_t first = map_->ReadAtTicks(map_->TicksAt(read));
        EXPECT_LE(first, read);
        EXPECT_EQ(map_->TicksAt(first), map_->TicksAt(read)) << read;
    }
    EXPECT_EQ(map_->ReadAtTicks(map_->Ticks() + 1), 60000u) << "past the last tick: the end";
}

// Game 2's second floor takes 59 reads in 120 ticks: a jump of five seconds moves fewer reads than ticks.
TEST_F(GuidedDemoMap, JumpsGoByGameTimeNotByReads) {
    struct Case {
        uint64_t from;
        int64_t ticks;
    };
    for (const Case c : {Case{1038, 91}, Case{1097, -91}, Case{30000, 1091}, Case{30000, -1091}}) {
        const uint64_t to = map_->Jump(c.from, c.ticks);
        const uint64_t wanted = map_->TicksAt(c.from) + static_cast<uint64_t>(c.ticks);
        EXPECT_GE(map_->TicksAt(to), wanted) << c.from << " " << c.ticks;
        EXPECT_LT(map_->TicksAt(to - 1), wanted) << "the first read that far: " << c.from << " " << c.ticks;
    }
    EXPECT_LT(map_->Jump(1038, 91) - 1038, 91u);
    EXPECT_EQ(map_->Jump(100, -1091), 0u) << "never before the start";
    EXPECT_EQ(map_->Jump(59990, 1091), 60000u) << "never past the end";
}

TEST_F(GuidedDemoMap, TheFloorUnderAReadAndTheFloorsAroundIt) {
    // Game 1: floors from reads 4, 379, 395, over at read 723; game 2 from read 730 (its report).
    struct Case {
        uint64_t read;
        int16_t floorNo;  // 0: none, the title
        uint32_t game;
        std::optional<uint64_t> previous, next;
    };
    const Case cases[] = {
        {0, 0, 0, std::nullopt, 4}, {3, 0, 0, std::nullopt, 4}, {4, 1, 1, std::nullopt, 379},
        {200, 1, 1, 4, 379},        {379, 2, 1, 4, 395},        {381, 2, 1, 4, 395},  // just after a start
        {600, 3, 1, 395, 730},      {725, 0, 0, 395, 730},      {730, 1, 2, 395, 1038},
    };
    for (const Case& c : cases) {
        const FloorMark* floor = map_->FloorAt(c.read);
        EXPECT_EQ(floor ? floor->floorNo : 0, c.floorNo) << c.read;
        EXPECT_EQ(floor ? floor->game : 0, c.game) << c.read;
        EXPECT_EQ(map_->PreviousFloor(c.read, 55), c.previous) << c.read;
        EXPECT_EQ(map_->NextFloor(c.read), c.next) << c.read;
    }
    EXPECT_EQ(map_->PreviousFloor(381), 379u) << "without grace: the floor under way";
    EXPECT_TRUE(map_->Floors().front().gameStart);
    EXPECT_FALSE(map_->Floors()[1].gameStart);
    EXPECT_EQ(map_->Floors()[3].read, 730u);
    EXPECT_TRUE(map_->Floors()[3].gameStart);
    EXPECT_EQ(map_->NextFloor(map_->Floors().back().read), std::nullopt);
}

TEST(DemoMap, ADemoTooLongToLookAtFirstHasNone) {
    const auto longer = std::make_shared<const Demo>(Demo{{DemoRun{0, kMostMappedReads + 1}}});
    EXPECT_FALSE(DemoMap::Of(longer));
}

}  // namespace
}  // namespace krast
