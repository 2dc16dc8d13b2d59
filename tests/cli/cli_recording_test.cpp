// Recording through the program: a copied demo and a fuzz run replay to the same state, and a
// killed recording is still a valid, minimal demo.
#include <gtest/gtest.h>

#include "demo/demo_file.h"
#include "krast_process.h"

namespace krast::test {
namespace {

using namespace std::chrono_literals;

nlohmann::json ParseJsonFile(const std::string& path) {
    return nlohmann::json::parse(ReadFile(path));
}

void ExpectMinimal(const Demo& demo) {
    for (size_t i = 1; i < demo.runs.size(); ++i) {
        ASSERT_NE(demo.runs[i].mask, demo.runs[i - 1].mask) << "runs " << i - 1 << " and " << i;
    }
}

TEST(CliRecording, CopyingADemoGivesTheMinimalDemoAndTheSameState) {
    ScratchDir dir;
    const std::string fixture = FixturePath("demos/play-5");
    auto result = RunKrast(
        {"--headless", "--play", fixture + ".kdemo", "--record", "copy.kdemo", "--dump-state", "copy.json"},
        dir);
    ASSERT_EQ(result.status, 0) << result.err;
    std::string error;
    auto copy = LoadDemo(dir / "copy.kdemo", &error);
    ASSERT_TRUE(copy) << error;
    auto original = LoadDemo(fixture + ".kdemo", &error);
    ASSERT_TRUE(original) << error;
    EXPECT_EQ(DemoReads(*copy), DemoReads(*original));
    ExpectMinimal(*copy);
    EXPECT_EQ(ParseJsonFile(dir / "copy.json"), ParseJsonFile(fixture + ".state.json"));

    result = RunKrast({"--headless", "--play", "copy.kdemo", "--dump-state", "replay.json"}, dir);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ParseJsonFile(dir / "replay.json"), ParseJsonFile(fixture + ".state.json"));
}

TEST(CliRecording, AFuzzRunReplaysFromItsRecording) {
    ScratchDir dir;
    auto result = RunKrast({"--headless", "--fuzz-reads", "30000", "--fuzz-seed", "11", "--record",
                            "fuzz.kdemo", "--dump-state", "fuzz.json", "--screenshot", "fuzz.png"},
                           dir);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("reads 30000\n"), std::string::npos) << result.out;
    const auto fuzzDump = ParseJsonFile(dir / "fuzz.json");
    EXPECT_EQ(fuzzDump["keyReads"], 30000);

    result = RunKrast(
        {"--headless", "--play", "fuzz.kdemo", "--dump-state", "replay.json", "--screenshot", "replay.png"},
        dir);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ParseJsonFile(dir / "replay.json"), fuzzDump);
    // The fuzz run draws only what its last picture needs, and that picture is the replay's.
    EXPECT_EQ(ReadFile(dir / "fuzz.png"), ReadFile(dir / "replay.png"));
}

TEST(CliRecording, AKilledRecordingIsAValidMinimalDemo) {
    ScratchDir dir;
    // Far more reads than the run gets to play before it is killed.
    const pid_t pid =
        StartKrast({"--headless", "--fuzz-reads", "100000000000", "--record", "killed.kdemo"}, dir);
    ASSERT_GT(pid, 0);
    std::string error;
    std::optional<Demo> demo;
    // Wait for a flush with reads in it (one a second) and the one after it, which rewrites a file of
    // reads already, then kill without warning.
    uint64_t firstReads = 0;
    for (int i = 0; i < 600 && !(demo && firstReads > 0 && DemoReads(*demo) > firstReads); ++i) {
        std::this_thread::sleep_for(100ms);
        if (!std::filesystem::exists(dir / "killed.kdemo")) continue;  // not started yet
        demo = LoadDemo(dir / "killed.kdemo", &error);
        ASSERT_TRUE(demo) << error;  // from its creation on, always a valid demo
        if (firstReads == 0) firstReads = DemoReads(*demo);
    }
    ::kill(pid, SIGKILL);
    const auto result = WaitForKrast(pid, dir);
    EXPECT_EQ(result.status, 128 + SIGKILL);

    demo = LoadDemo(dir / "killed.kdemo", &error);
    ASSERT_TRUE(demo) << error;
    EXPECT_GT(DemoReads(*demo), 0u);
    ExpectMinimal(*demo);
}

}  // namespace
}  // namespace krast::test
