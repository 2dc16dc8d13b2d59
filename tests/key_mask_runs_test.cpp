// The run-length rule of demo lines: equal neighbours join, a line never passes its largest count, and
// a run added at once is what its reads one by one would make.
#include "demo/key_mask_runs.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace krast {
namespace {

using Lines = std::vector<std::pair<int, uint64_t>>;

Lines LinesOf(const Demo& demo) {
    Lines lines;
    for (const DemoRun& run : demo.runs) lines.emplace_back(run.mask, uint64_t{run.count});
    return lines;
}

TEST(KeyMaskRuns, JoinsEqualNeighboursUpToTheLargestCountOfALine) {
    constexpr uint64_t kLine = kMaxDemoRunCount;
    struct Case {
        const char* what;
        Lines added;  // AddRun calls, in order
        Lines lines;
    } cases[] = {
        {"nothing", {}, {}},
        {"no reads", {{3, 0}}, {}},
        {"equal neighbours", {{1, 2}, {1, 3}, {0, 1}, {1, 1}}, {{1, 5}, {0, 1}, {1, 1}}},
        {"a run of no reads between equal ones", {{1, 2}, {0, 0}, {1, 3}}, {{1, 5}}},
        {"a line filled exactly", {{4, kLine - 1}, {4, 1}, {4, 1}}, {{4, kLine}, {4, 1}}},
        {"one run over several lines", {{2, 1}, {2, 2 * kLine + 7}}, {{2, kLine}, {2, kLine}, {2, 8}}},
        {"a full line is not joined", {{5, kLine}, {6, 1}, {6, 1}}, {{5, kLine}, {6, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyMaskRuns runs;
        uint64_t reads = 0;
        for (const auto& [mask, count] : c.added) {
            runs.AddRun(static_cast<uint8_t>(mask), count);
            reads += count;
        }
        EXPECT_EQ(LinesOf(runs.Runs()), c.lines);
        EXPECT_EQ(runs.Reads(), reads);
    }
}

TEST(KeyMaskRuns, ARunAddedAtOnceIsItsReadsOneByOne) {
    KeyMaskRuns atOnce, oneByOne;
    const Lines added = {{0, 3}, {0, 2}, {16, 1}, {255, 4}, {16, 2}, {16, 1}};
    for (const auto& [mask, count] : added) {
        atOnce.AddRun(static_cast<uint8_t>(mask), count);
        for (uint64_t i = 0; i < count; ++i) oneByOne.Add(static_cast<uint8_t>(mask));
    }
    EXPECT_EQ(LinesOf(atOnce.Runs()), LinesOf(oneByOne.Runs()));
    EXPECT_EQ(LinesOf(atOnce.Runs()), (Lines{{0, 5}, {16, 1}, {255, 4}, {16, 3}}));
}

// A caller that stops taking lines gets back the reads not added; its last line is the one it stopped at.
TEST(KeyMaskRuns, JoinReadsStopsWhereTheFinishedLinesAreRefused) {
    std::optional<DemoRun> last = DemoRun{1, 3};
    std::vector<DemoRun> finished;
    const uint64_t left = JoinReads(last, 2, 10, [&](const DemoRun& line) {
        finished.push_back(line);
        return false;
    });
    EXPECT_EQ(left, 10u);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].mask, 1);
    EXPECT_EQ(uint32_t{last->count}, 3u);
}

}  // namespace
}  // namespace krast
