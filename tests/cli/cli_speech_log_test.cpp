// --speech-log on the real program: refused as every output is (status 2, one line, nothing written);
// a headless run writes what would be spoken, one text a line, the same on every run, and a run stopped
// early says the beginning of what the whole run says.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "refusal.h"

namespace krast::test {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Its cases run in a folder with good.kdemo.
class SpeechLogRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(SpeechLogRefusal, IsOneLineAndWritesNothing) {
    ScratchDir dir;
    WriteText(dir / "good.kdemo", kShortDemo);
    ExpectRefused(dir, GetParam().args, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, SpeechLogRefusal,
    testing::Values(
        Refusal{"OverTheDemo",
                {"--headless", "--play", "good.kdemo", "--speech-log", "good.kdemo"},
                "--play and --speech-log name the same file: good.kdemo"},
        Refusal{"OverTheDemoInTheWindow",
                {"--play", "good.kdemo", "--speech-log", "./good.kdemo"},
                "--play and --speech-log name the same file: ./good.kdemo"},
        Refusal{"OneFileWithTheDump",
                {"--headless", "--play", "good.kdemo", "--speech-log", "x.json", "--dump-state", "x.json"},
                "--dump-state and --speech-log name the same file: x.json"},
        Refusal{"NoName",
                {"--headless", "--play", "good.kdemo", "--speech-log", ""},
                "--speech-log needs a file name, not \"\" (see krast --help)"},
        Refusal{"NotStandardOutput",
                {"--headless", "--play", "good.kdemo", "--speech-log", "-"},
                "--speech-log: \"-\" is not standard output here; name a file (see krast --help)"},
        Refusal{"NoFolder",
                {"--headless", "--play", "good.kdemo", "--speech-log", "missing/s.txt"},
                "missing/s.txt: cannot write: No such file or directory"},
        Refusal{"WithAFloor",
                {"--floor", "2", "--speech-log", "s.txt"},
                "--floor excludes --speech-log (see krast --help)"},
        Refusal{"WithAVerdict",
                {"--verify", "good.kdemo", "--speech-log", "s.txt"},
                "--verify excludes --speech-log (see krast --help)"},
        Refusal{"WithAVideo",
                {"--headless", "--play", "good.kdemo", "--video", "v.webm", "--speech-log", "s.txt"},
                "--video excludes --speech-log (see krast --help)"}),
    RefusalName);

std::string SpeechOf(const std::vector<std::string>& args) {
    ScratchDir dir;
    std::vector<std::string> all = {"--headless", "--speech-log", "s.txt"};
    all.insert(all.end(), args.begin(), args.end());
    const auto result = RunKrast(all, dir);
    EXPECT_EQ(result.status, 0) << result.err;
    return ReadFile(dir / "s.txt");
}

// A reference demo in English: the title, the first floor and its events, every line a text.
TEST(CliSpeechLog, SaysAReplayInOrderTheSameEachTime) {
    const std::string demo = FixturePath("demos/play-5.kdemo");
    const std::string speech = SpeechOf({"--play", demo, "--language", "en"});
    const auto lines = Lines(speech);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Random Dungeon RPG, the Krast of. Press Space to start.");
    EXPECT_EQ(lines[1], "Floor 1.");
    for (const std::string& line : lines) EXPECT_FALSE(line.empty());
    EXPECT_EQ(speech.back(), '\n');
    EXPECT_EQ(SpeechOf({"--play", demo, "--language", "en"}), speech);
}

// What the first reads say is the beginning of what the whole demo says: the texts come as it happens.
TEST(CliSpeechLog, ARunStoppedEarlySaysTheBeginning) {
    const std::string demo = FixturePath("demos/guided-6.kdemo");
    const std::string whole = SpeechOf({"--play", demo});
    const std::string part = SpeechOf({"--play", demo, "--stop-at", "3000"});
    ASSERT_LT(part.size(), whole.size());
    EXPECT_EQ(whole.substr(0, part.size()), part);
    EXPECT_NE(whole.find("地下2階。\n"), std::string::npos);
}

// The ending, in Japanese, UTF-8.
TEST(CliSpeechLog, SaysTheEndingInJapanese) {
    const std::string speech = SpeechOf({"--play", KRAST_ENDING_DEMO, "--language", "ja"});
    EXPECT_NE(speech.find("\nおめでとう！モルベックスを倒した。"), std::string::npos);
    EXPECT_NE(speech.find("\n地下16階。\n"), std::string::npos);
}

}  // namespace
}  // namespace krast::test
