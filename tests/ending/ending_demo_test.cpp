// The committed ending demo, played headless: it stops at the ending's key-press wait with the credits shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "screen/png_file.h"
#include "screen/primitives.h"
#include "tests/test_support.h"

namespace krast {
namespace {

// Plays the demo at KRAST_ENDING_DEMO once for the whole suite, then checks where it stopped
// through the state dump, the sound log and the pixels. The replay and its dump sit in statics
// that the tests only read, so the tests do not depend on each other's order.
constexpr int kTextRowPushSpace = 23;  // the ending's "PUSH SPACE KEY" stands at column 13, row 23

uint64_t ReadsIn(const Demo& demo) {
    uint64_t reads = 0;
    for (const DemoRun& run : demo.runs) reads += run.count;
    return reads;
}

class EndingDemo : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string error;
        auto demo = LoadDemo(KRAST_ENDING_DEMO, &error);
        ASSERT_TRUE(demo) << error;
        // Counted before the move below hands the runs over.
        demoReads_ = ReadsIn(*demo);
        run_ = new test::DemoRun(std::move(*demo));
        dump_ = new nlohmann::json(run_->Dump());
    }
    static void TearDownTestSuite() {
        // Both pointers are still null if the demo did not load; deleting null does nothing.
        delete dump_;
        delete run_;
    }

    static inline uint64_t demoReads_ = 0;
    static inline test::DemoRun* run_ = nullptr;
    static inline nlohmann::json* dump_ = nullptr;
};

TEST_F(EndingDemo, StopsAtTheEndingsKeyPressAfterTheLastRead) {
    const nlohmann::json& dump = *dump_;
    EXPECT_EQ(dump["floorNo"], 17);
    // A smaller number would mean the game stopped with part of the demo unplayed.
    EXPECT_EQ(dump["keyReads"], demoReads_);
    EXPECT_GT(dump["life"].get<int>(), 0);
    EXPECT_EQ(dump["monsterType"][dump["monsterLast"].get<int>()], kBossType) << "the last floor's boss slot";
    EXPECT_LE(dump["monsterHp"][dump["monsterLast"].get<int>()].get<int>(), 0) << "the boss was slain";
}

TEST_F(EndingDemo, TheCreditsMusicIsTheLastLoopAndStillPlays) {
    const auto& sounds = (*dump_)["sounds"];
    // Guards the index below: size() is unsigned, so size() - 2 would wrap on a shorter list.
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds[sounds.size() - 2], "wait 7")
        << "the down stairway's sound comes just before the credits";
    EXPECT_EQ(sounds.back(), "loop 14");
    int loops = 0;
    for (const auto& sound : sounds) loops += sound.get<std::string>().starts_with("loop");
    EXPECT_EQ(loops, 1) << "no other music loops in a game";
}

TEST_F(EndingDemo, TheScreenShowsTheLastCreditsInYellow) {
    const BackBuffer& buffer = run_->game.screen.Buffer();
    std::string error;
    const std::string png = ::testing::TempDir() + "ending.png";
    EXPECT_TRUE(WritePng(buffer, png, &error)) << error;  // kept for a look at the final screen

    // The font draws yellow text in its own yellow: whatever it is, it is the one colour on black.
    std::set<Pixel> colours(buffer.Pixels().begin(), buffer.Pixels().end());
    // With the background colour gone, anything drawn in a second colour makes the count below
    // more than one.
    colours.erase(colorTable[0]);
    ASSERT_EQ(colours.size(), 1u) << "only the yellow lines remain once the credits have rolled";
    const Pixel text = *colours.begin();
    EXPECT_GT(text >> 16 & 0xFF, 0xC0u);
    EXPECT_GT(text >> 8 & 0xFF, 0xC0u);
    EXPECT_LT(text & 0xFF, 0x80u) << "yellow";

    // The bounds start inverted so the first matching pixel sets both; a row without text leaves
    // the left one at kScreenWidth, which fails below.
    int pushSpaceLeft = kScreenWidth, pushSpaceRight = -1;
    // Rows and columns count from 1 in cells of 8 pixels, so row 23 covers y 176 to 183.
    const int top = (kTextRowPushSpace - 1) * 8;
    for (int y = top; y < top + 8; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            if (buffer.At(x, y) != text) continue;
            pushSpaceLeft = std::min(pushSpaceLeft, x);
            pushSpaceRight = std::max(pushSpaceRight, x);
        }
    }
    // Column 13 starts at x = 96: the first lit pixel must lie in 96..103, and 14 characters end
    // before x = 208.
    EXPECT_GE(pushSpaceLeft, 12 * 8) << "\"PUSH SPACE KEY\" starts at column 13";
    EXPECT_LT(pushSpaceLeft, 12 * 8 + 8) << "its first letter is drawn";
    EXPECT_LT(pushSpaceRight, (12 + 14) * 8) << "and it is 14 characters long";
}

}  // namespace
}  // namespace krast
