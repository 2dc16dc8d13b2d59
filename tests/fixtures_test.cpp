// The reference floors and demos, computed independently from the game's rules.
#include <gtest/gtest.h>

#include "game/floor_dump.h"
#include "test_support.h"

namespace krast {
namespace {

// Compares generated floors and replayed demos with stored reference files. Each FloorCase names a
// floor text by generator state and floor number, and the floor built from the same pair must
// match it exactly. Each demo name selects both the keys to replay and the state dump expected at
// the end.
struct FloorCase {
    uint32_t rngState;
    int floor;
};

class ReferenceFloor : public testing::TestWithParam<FloorCase> {};

TEST_P(ReferenceFloor, MatchesTheFloorDumpByteForByte) {
    const FloorCase c = GetParam();
    const std::string expected = test::ReadFile(test::FixturePath(
        "floors/state-" + std::to_string(c.rngState) + "-floor-" + std::to_string(c.floor) + ".txt"));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(FloorText(BuildDumpFloor(c.floor, c.rngState)), expected);
}

std::vector<FloorCase> AllReferenceFloors() {
    std::vector<FloorCase> cases;
    // Two generator states with 16 floors each give 32 cases, and each needs its own reference
    // file.
    for (uint32_t state : {1u, 3141592653u}) {
        for (int floor = 1; floor <= 16; ++floor) cases.push_back({state, floor});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ReferenceFloor, testing::ValuesIn(AllReferenceFloors()),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so a case
                             // reads like state1_floor16.
                             return "state" + std::to_string(info.param.rngState) + "_floor" +
                                    std::to_string(info.param.floor);
                         });

class ReferenceDemo : public testing::TestWithParam<std::string> {};

TEST_P(ReferenceDemo, ReplaysToTheExpectedStateDump) {
    const std::string name = GetParam();
    std::string error;
    auto demo = LoadDemo(test::FixturePath("demos/" + name + ".kdemo"), &error);
    ASSERT_TRUE(demo) << error;
    test::DemoRun run(std::move(*demo));
    const nlohmann::json expected =
        nlohmann::json::parse(test::ReadFile(test::FixturePath("demos/" + name + ".state.json")));
    const nlohmann::json actual = run.Dump();
    // Going key by key makes a failure name the field that differs. Keys found only in the actual
    // dump are missed here and caught by the size check below.
    for (const auto& [key, value] : expected.items()) {
        ASSERT_TRUE(actual.contains(key)) << key;
        EXPECT_EQ(actual[key], value) << "key " << key << " differs";
    }
    EXPECT_EQ(actual.size(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ReferenceDemo, testing::Values("play-5", "mash-2", "guided-6"));

}  // namespace
}  // namespace krast
