// The program refuses bad demo files and option mixes before the game starts: status 2, a one-line
// reason, and no output file.
#include <gtest/gtest.h>

#include <fstream>

#include "krast_process.h"

namespace krast::test {
namespace {

constexpr const char* kUsageHint = "Run with --help for more information.\n";
const std::string kGoodDemo = "KRAST-DEMO 1\n0 5\n16 2\n0 1\n";

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

struct BadDemo {
    const char* name;
    std::string text;
    std::string error;  // what follows "krast: FILE: "
};

class BadDemoFile : public testing::TestWithParam<BadDemo> {};

TEST_P(BadDemoFile, IsRefusedWithItsLineAndNothingIsWritten) {
    ScratchDir dir;
    WriteText(dir / "in.kdemo", GetParam().text);
    const auto before = dir.Entries();
    const auto result =
        RunKrast({"--headless", "--play", "in.kdemo", "--dump-state", "out.json", "--screenshot", "out.png",
                  "--record", "copy.kdemo"},
                 dir);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "krast: in.kdemo: " + GetParam().error + "\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(dir.Entries(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, BadDemoFile,
    testing::Values(
        BadDemo{"WrongHeader", "KRAST-DEMO 2\n0 1\n", "line 1: the first line must be \"KRAST-DEMO 1\""},
        BadDemo{"Empty", "", "line 1: the file is empty; the first line must be \"KRAST-DEMO 1\""},
        BadDemo{"MaskAbove255", "KRAST-DEMO 1\n0 1\n256 1\n", "line 3: mask is too large: 256 (0 to 255)"},
        BadDemo{"CountZero", "KRAST-DEMO 1\n# c\n\n1 0\n", "line 4: count is 0 (1 to 2147483647)"},
        BadDemo{"Negative", "KRAST-DEMO 1\n1 -2\n", "line 2: count is negative: -2 (1 to 2147483647)"},
        BadDemo{"NonNumeric", "KRAST-DEMO 1\nleft 2\n", "line 2: mask is not a number: left (0 to 255)"},
        BadDemo{"Overflowing", "KRAST-DEMO 1\n1 4294967297\n",
                "line 2: count is too large: 4294967297 (1 to 2147483647)"},
        BadDemo{"ExtraFields", "KRAST-DEMO 1\r\n1 2\r\n1 2 # ok\r\n1 2 3\r\n",
                "line 4: expected \"MASK COUNT\", found 3 fields"},
        BadDemo{"Binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "line 1: not ASCII text (byte 137)"},
        BadDemo{"BinaryLater", "KRAST-DEMO 1\n0 1\n\xff\xfe", "line 3: not ASCII text (byte 255)"}),
    [](const auto& info) { return info.param.name; });

TEST(CliDemoFile, MissingDirectoryAndUnreadableAreRefused) {
    ScratchDir dir;
    std::filesystem::create_directory(dir / "folder.kdemo");
    WriteText(dir / "locked.kdemo", kGoodDemo);
    std::filesystem::permissions(dir / "locked.kdemo", std::filesystem::perms::none);
    struct Case {
        const char* file;
        std::string error;
    };
    std::vector<Case> cases = {{"missing.kdemo", "cannot open: No such file or directory"},
                               {"folder.kdemo", "cannot read: it is a directory"},
                               {"locked.kdemo/inside.kdemo", "cannot open: Not a directory"}};
    if (::geteuid() != 0) cases.push_back({"locked.kdemo", "cannot open: Permission denied"});  // root reads anyway
    const auto before = dir.Entries();
    for (const Case& c : cases) {
        const auto result = RunKrast({"--headless", "--play", c.file, "--dump-state", "out.json"}, dir);
        EXPECT_EQ(result.status, 2) << c.file;
        EXPECT_EQ(result.err, "krast: " + std::string(c.file) + ": " + c.error + "\n");
        EXPECT_EQ(dir.Entries(), before) << c.file;
    }
}

struct AcceptedDemo {
    const char* name;
    std::string text;
    int keyReads;
};

class AcceptedDemoFile : public testing::TestWithParam<AcceptedDemo> {};

TEST_P(AcceptedDemoFile, PlaysToItsEnd) {
    ScratchDir dir;
    WriteText(dir / "in.kdemo", GetParam().text);
    const auto result = RunKrast({"--headless", "--play", "in.kdemo", "--dump-state", "out.json"}, dir);
    ASSERT_EQ(result.status, 0) << result.err;
    const auto dump = nlohmann::json::parse(ReadFile(dir / "out.json"));
    EXPECT_EQ(dump["keyReads"], GetParam().keyReads);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, AcceptedDemoFile,
    testing::Values(AcceptedDemo{"HeaderOnlyStopsAtTheFirstRead", "KRAST-DEMO 1\n", 0},
                    AcceptedDemo{"CrLfCommentsAndBlanks", "KRAST-DEMO 1\r\n# start\r\n\r\n0 5 # wait\r\n\t16\t2\r\n0 1",
                                 8}),
    [](const auto& info) { return info.param.name; });

struct BadOptions {
    const char* name;
    std::vector<std::string> args;
    std::string reason;  // the first line of standard error, after "krast: "
};

class BadOptionMix : public testing::TestWithParam<BadOptions> {};

TEST_P(BadOptionMix, IsRefusedWithAReasonAndAHint) {
    ScratchDir dir;
    WriteText(dir / "good.kdemo", kGoodDemo);
    WriteText(dir / "taken.kdemo", kGoodDemo);
    const auto before = dir.Entries();
    const auto result = RunKrast(GetParam().args, dir);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "krast: " + GetParam().reason + "\n" + kUsageHint);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(dir.Entries(), before);
    EXPECT_EQ(ReadFile(dir / "taken.kdemo"), kGoodDemo);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, BadOptionMix,
    testing::Values(
        BadOptions{"RecordWithPlay",
                   {"--record", "r.kdemo", "--play", "good.kdemo"},
                   "--record and --play go together only with --headless (to copy a demo)"},
        BadOptions{"HeadlessAlone", {"--headless", "--dump-state", "o.json"}, "--headless needs --play FILE or --fuzz-reads N"},
        BadOptions{"DumpStateInTheWindow", {"--dump-state", "o.json"}, "--dump-state needs --headless, --floor or --record"},
        BadOptions{"DumpStateWhileWatching",
                   {"--play", "good.kdemo", "--dump-state", "o.json"},
                   "--dump-state needs --headless, --floor or --record"},
        BadOptions{"ScreenshotInTheWindow", {"--screenshot", "o.png"}, "--screenshot requires --headless"},
        BadOptions{"FloorZero", {"--floor", "0"}, "--floor: Value 0 not in range 1 to 16"},
        BadOptions{"Floor17", {"--floor", "17"}, "--floor: Value 17 not in range 1 to 16"},
        BadOptions{"FloorNotANumber", {"--floor", "x", "--dump-state", "o.json"}, "--floor: Value x not in range 1 to 16"},
        BadOptions{"RngStateNegative",
                   {"--floor", "1", "--rng-state", "-1", "--dump-state", "o.json"},
                   "--rng-state: Value -1 not in range 0 to 4294967295"},
        BadOptions{"RngStateTooLarge",
                   {"--floor", "1", "--rng-state", "4294967296"},
                   "--rng-state: Value 4294967296 not in range 0 to 4294967295"},
        BadOptions{"RngStateWithoutFloor", {"--rng-state", "5"}, "--rng-state requires --floor"},
        BadOptions{"FloorWithHeadless",
                   {"--floor", "2", "--headless", "--play", "good.kdemo"},
                   "--floor excludes --headless"},
        BadOptions{"UnknownOption", {"--bogus"}, "The following argument was not expected: --bogus"},
        BadOptions{"StrayArgument",
                   {"--headless", "--play", "good.kdemo", "stray"},
                   "The following argument was not expected: stray"},
        BadOptions{"PlayTwice",
                   {"--headless", "--play", "good.kdemo", "--play", "good.kdemo"},
                   "--play: At Most 1 required but received 2"},
        BadOptions{"ForceWithoutRecord", {"--force"}, "--force requires --record"},
        BadOptions{"FuzzInTheWindow", {"--fuzz-reads", "10"}, "--fuzz-reads requires --headless"},
        BadOptions{"FuzzZeroReads",
                   {"--headless", "--fuzz-reads", "0"},
                   "--fuzz-reads: Value 0 not in range 1 to 281474976710656"},
        BadOptions{"FuzzWithPlay",
                   {"--headless", "--play", "good.kdemo", "--fuzz-reads", "5"},
                   "--play excludes --fuzz-reads"},
        BadOptions{"FuzzSeedAlone", {"--headless", "--play", "good.kdemo", "--fuzz-seed", "3"},
                   "--fuzz-seed requires --fuzz-reads"}),
    [](const auto& info) { return info.param.name; });

TEST(CliRecordTarget, AnExistingFileIsKeptUnlessForced) {
    ScratchDir dir;
    WriteText(dir / "good.kdemo", kGoodDemo);
    WriteText(dir / "taken.kdemo", "mine\n");
    const std::vector<std::string> copy = {"--headless", "--play", "good.kdemo", "--record", "taken.kdemo",
                                           "--dump-state", "out.json"};
    const auto before = dir.Entries();
    auto result = RunKrast(copy, dir);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "krast: taken.kdemo: the file exists; give --force to overwrite it\n");
    EXPECT_EQ(ReadFile(dir / "taken.kdemo"), "mine\n");
    EXPECT_EQ(dir.Entries(), before);

    // The window refuses it before it opens.
    result = RunKrast({"--record", "taken.kdemo"}, dir);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "krast: taken.kdemo: the file exists; give --force to overwrite it\n");
    EXPECT_EQ(ReadFile(dir / "taken.kdemo"), "mine\n");

    auto forced = copy;
    forced.push_back("--force");
    result = RunKrast(forced, dir);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ReadFile(dir / "taken.kdemo"), kGoodDemo);
}

TEST(CliDemoFile, TheWindowRefusesABadDemoBeforeItOpens) {
    ScratchDir dir;
    WriteText(dir / "in.kdemo", "KRAST-DEMO 1\n1 0\n");
    const auto before = dir.Entries();
    const auto result = RunKrast({"--play", "in.kdemo"}, dir);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "krast: in.kdemo: line 2: count is 0 (1 to 2147483647)\n");
    EXPECT_EQ(dir.Entries(), before);
}

TEST(CliRecordTarget, APlaceThatCannotBeWrittenIsRefusedBeforeTheGame) {
    ScratchDir dir;
    WriteText(dir / "good.kdemo", kGoodDemo);
    const auto before = dir.Entries();
    const auto result = RunKrast(
        {"--headless", "--play", "good.kdemo", "--record", "no-folder/r.kdemo", "--dump-state", "out.json"}, dir);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "krast: no-folder/r.kdemo: cannot write: No such file or directory\n");
    EXPECT_EQ(dir.Entries(), before);
}

}  // namespace
}  // namespace krast::test
