// The program refuses bad demo files and option mixes before the game starts: status 2, a one-line
// reason, and no output file.
#include <gtest/gtest.h>

#include <fstream>

#include "refusal.h"

namespace krast::test {
namespace {

// Begins with a blank because it is appended straight to a reason. In this file BadOptionMix alone
// expects it: faults in a demo file, in an output's place or in two names for one file are
// expected without it.
constexpr const char* kUsageHint = " (see krast --help)";
// Serves as input and as expected result: AnExistingFileIsKeptUnlessForced compares it with what
// FormatDemo gives for a copy. So it must stay in exactly the form FormatDemo writes; a comment or
// a blank line added to it would break that test, though the program would still play it.
const std::string& kGoodDemo = kShortDemo;

// A demo text the parser must reject. The name becomes the last part of the test's name, so it
// must be unique within the suite and made of characters GoogleTest accepts there: letters and
// digits, no blanks or dashes.
struct BadDemo {
    const char* name;
    // Written to the file byte for byte, so it may hold bytes outside ASCII, as the case
    // BinaryLater does. A text given as a plain literal ends at its first zero byte, so a case
    // with such a byte needs a std::string built with a length.
    std::string text;
    std::string error;  // what follows "krast: FILE: "
};

// GoogleTest ties a TEST_P to its INSTANTIATE_TEST_SUITE_P through the name of this class, so each
// table of cases in this file has a class of its own, even where two tables share one parameter
// type.
class BadDemoFile : public testing::TestWithParam<BadDemo> {};

// The run asks for all three outputs at once, state, picture and copy, so the demo has to be read
// and rejected before the first of them is created.
TEST_P(BadDemoFile, IsRefusedWithItsLineAndNothingIsWritten) {
    ScratchDir dir;
    WriteText(dir / "in.kdemo", GetParam().text);
    ExpectRefused(dir,
                  {"--headless", "--play", "in.kdemo", "--dump-state", "out.json", "--screenshot", "out.png",
                   "--record", "copy.kdemo"},
                  "in.kdemo: " + GetParam().error);
}

// Every fault of the demo text has its case in demo_file_test.cpp; these check that the program refuses
// with the parser's words, for a fault on the first line and on a later one.
INSTANTIATE_TEST_SUITE_P(Cli, BadDemoFile,
                         testing::Values(BadDemo{"WrongHeader", "KRAST-DEMO 2\n0 1\n",
                                                 "line 1: the first line must be \"KRAST-DEMO 1\""},
                                         BadDemo{"BinaryLater", "KRAST-DEMO 1\n0 1\n\xff\xfe",
                                                 "line 3: not ASCII text (byte 255)"}),
                         [](const auto& info) { return info.param.name; });

// Covers the faults that come from the file system and not from the text, so the reasons carry the
// system's own words and no line number.
TEST(CliDemoFile, MissingDirectoryAndUnreadableAreRefused) {
    ScratchDir dir;
    // On Linux a folder can be opened for reading and fails at the first read, so a check of the
    // open alone would let it through. That is why its reason says "cannot read" where the others
    // say "cannot open".
    std::filesystem::create_directory(dir / "folder.kdemo");
    WriteText(dir / "locked.kdemo", kGoodDemo);
    // Taking away the permissions has to come after the text is written, since an ordinary user
    // could not open the file for writing any more.
    std::filesystem::permissions(dir / "locked.kdemo", std::filesystem::perms::none);
    struct Case {
        const char* file;
        std::string error;
    };
    // The third path uses a regular file as if it were a folder. The system answers "Not a
    // directory" whatever that file's permissions are, so this case holds for root too and can
    // stay in the fixed list.
    std::vector<Case> cases = {{"missing.kdemo", "cannot open: No such file or directory"},
                               {"folder.kdemo", "cannot read: it is a directory"},
                               {"locked.kdemo/inside.kdemo", "cannot open: Not a directory"}};
    // File permissions do not stop root, so under root the locked demo would play and the case
    // would fail. It is added only where the refusal can happen.
    if (::geteuid() != 0)
        cases.push_back({"locked.kdemo", "cannot open: Permission denied"});  // root reads anyway
    for (const Case& c : cases)
        ExpectRefused(dir, {"--headless", "--play", c.file, "--dump-state", "out.json"},
                      std::string(c.file) + ": " + c.error);
}

// The counterpart of BadDemo: a text at the edge of the format that must still play, with the
// number of key reads the run must report at its end.
struct AcceptedDemo {
    const char* name;
    std::string text;
    // The sum of the counts, the second number on each line of the demo, and not the number of
    // lines.
    int keyReads;
};

class AcceptedDemoFile : public testing::TestWithParam<AcceptedDemo> {};

// Shows that the parser's strictness stops at the right place: these texts have to end with status
// 0 and a complete state dump.
TEST_P(AcceptedDemoFile, PlaysToItsEnd) {
    ScratchDir dir;
    WriteText(dir / "in.kdemo", GetParam().text);
    const auto result = RunKrast({"--headless", "--play", "in.kdemo", "--dump-state", "out.json"}, dir);
    // Stops the test here on a failure, because without a successful run there may be no out.json,
    // and parsing an empty text would throw and hide the program's own message.
    ASSERT_EQ(result.status, 0) << result.err;
    const auto dump = nlohmann::json::parse(ReadFile(dir / "out.json"));
    EXPECT_EQ(dump["keyReads"], GetParam().keyReads);
}

// The second text mixes CR LF line ends, a comment line, a blank line, a comment after the
// numbers, tabs as separators and a last line without a line end. Its runs are 5 reads of mask 0,
// 2 of mask 16 and 1 of mask 0, so 5 + 2 + 1 = 8. The first text has no runs, which is a valid
// demo of 0 reads and not an error.
INSTANTIATE_TEST_SUITE_P(
    Cli, AcceptedDemoFile,
    testing::Values(AcceptedDemo{"HeaderOnlyStopsAtTheFirstRead", "KRAST-DEMO 1\n", 0},
                    AcceptedDemo{"CrLfCommentsAndBlanks",
                                 "KRAST-DEMO 1\r\n# start\r\n\r\n0 5 # wait\r\n\t16\t2\r\n0 1", 8}),
    [](const auto& info) { return info.param.name; });

// Each reason is followed by where to look.
using BadOptions = Refusal;

// Takes the same parameter type as CliSameFile. The separate class keeps the two tables apart,
// since the cases here end with the hint and those there do not.
class BadOptionMix : public testing::TestWithParam<BadOptions> {};

// One line: the reason and where to look.
TEST_P(BadOptionMix, IsRefusedWithAReasonAndAHint) {
    // Both demos exist and are valid, so a refusal can come only from the options and not from a
    // missing or broken file. The second one is there for the cases that name two demos.
    ScratchDir dir;
    WriteText(dir / "good.kdemo", kGoodDemo);
    WriteText(dir / "taken.kdemo", kGoodDemo);
    ExpectRefused(dir, GetParam().args, GetParam().reason + kUsageHint);
}

// The numbers sit right at the limits: floors 0 and 17 around 1 to 16, and 4294967296, one past
// the largest 32-bit value. The spelling is judged before the range: "-1" is called not decimal
// and not out of range, while "000" passes as decimal, becomes 0 and then fails the range. A case
// that breaks several rules pins which one is reported: HeadlessFalse also joins --record and
// --play, yet the reason is the value given to the flag. A change in the order of the checks shows
// up here.
INSTANTIATE_TEST_SUITE_P(
    Cli, BadOptionMix,
    testing::Values(
        BadOptions{"RecordWithPlay",
                   {"--record", "r.kdemo", "--play", "good.kdemo"},
                   "--record and --play go together only with --headless (to copy a demo)"},
        BadOptions{"ReportInTheWindow",
                   {"--report", "r.json", "--play", "good.kdemo"},
                   "--report requires --headless"},
        BadOptions{"ReportOfRandomInput",
                   {"--headless", "--fuzz-reads", "10", "--report", "r.json"},
                   "--report requires --play"},
        BadOptions{"VerifyWithOtherOptions",
                   {"--verify", "good.kdemo", "--dump-state", "o.json"},
                   "--dump-state excludes --verify"},
        BadOptions{"VerifyInAnotherLanguage",
                   {"--verify", "good.kdemo", "--language", "ja"},
                   "--verify excludes --language"},
        BadOptions{"VerifyWithADemoToWatch",
                   {"--verify", "good.kdemo", "taken.kdemo"},
                   "--verify excludes FILE.kdemo"},
        BadOptions{"HeadlessAlone",
                   {"--headless", "--dump-state", "o.json"},
                   "--headless needs --play FILE or --fuzz-reads N"},
        BadOptions{"DumpStateInTheWindow",
                   {"--dump-state", "o.json"},
                   "--dump-state needs --headless, --floor, --play, --record or --continue"},
        BadOptions{"ContinueWithPlay", {"--continue", "--play", "good.kdemo"}, "--play excludes --continue"},
        BadOptions{"ContinueHeadless",
                   {"--headless", "--play", "good.kdemo", "--continue"},
                   "--headless excludes --continue"},
        BadOptions{
            "ContinueWithRecord", {"--continue", "--record", "r.kdemo"}, "--record excludes --continue"},
        BadOptions{"LanguageUnknown", {"--language", "fr"}, "--language: fr not in {en,ja}"},
        BadOptions{"ScreenshotInTheWindow", {"--screenshot", "o.png"}, "--screenshot requires --headless"},
        BadOptions{"FloorZero", {"--floor", "0"}, "--floor: Value 0 not in range 1 to 16"},
        BadOptions{"Floor17", {"--floor", "17"}, "--floor: Value 17 not in range 1 to 16"},
        BadOptions{"FloorNotANumber",
                   {"--floor", "x", "--dump-state", "o.json"},
                   "--floor: \"x\" is not a decimal number"},
        // Plain decimal only: no octal, hexadecimal, sign or blanks (once " 5" passed and "0x10" was 16).
        BadOptions{"FloorHexadecimal", {"--floor", "0x10"}, "--floor: \"0x10\" is not a decimal number"},
        BadOptions{"FloorOctalPrefix", {"--floor", "0o7"}, "--floor: \"0o7\" is not a decimal number"},
        BadOptions{"FloorBlankBefore", {"--floor", " 5"}, "--floor: \" 5\" is not a decimal number"},
        BadOptions{"FloorBlankAfter", {"--floor", "5 "}, "--floor: \"5 \" is not a decimal number"},
        BadOptions{"FloorPlusSign", {"--floor", "+5"}, "--floor: \"+5\" is not a decimal number"},
        BadOptions{"FloorEmpty", {"--floor", ""}, "--floor: \"\" is not a decimal number"},
        BadOptions{"FloorExponent", {"--floor", "1e1"}, "--floor: \"1e1\" is not a decimal number"},
        BadOptions{"FloorZeros", {"--floor", "000"}, "--floor: Value 0 not in range 1 to 16"},
        BadOptions{"RngStateHexadecimal",
                   {"--floor", "1", "--rng-state", "0xFF"},
                   "--rng-state: \"0xFF\" is not a decimal number"},
        BadOptions{"FuzzReadsBlank",
                   {"--headless", "--fuzz-reads", "10 "},
                   "--fuzz-reads: \"10 \" is not a decimal number"},
        BadOptions{"FuzzSeedHexadecimal",
                   {"--headless", "--fuzz-reads", "10", "--fuzz-seed", "0x1"},
                   "--fuzz-seed: \"0x1\" is not a decimal number"},
        // Flags take no value (--headless=false once opened the window and recorded).
        BadOptions{"HeadlessFalse",
                   {"--headless=false", "--play", "good.kdemo", "--record", "b.kdemo"},
                   "--headless takes no value"},
        BadOptions{"HeadlessOne", {"--headless=1", "--play", "good.kdemo"}, "--headless takes no value"},
        BadOptions{"ForceZero", {"--record", "b.kdemo", "--force=0"}, "--force takes no value"},
        BadOptions{"RngStateNegative",
                   {"--floor", "1", "--rng-state", "-1", "--dump-state", "o.json"},
                   "--rng-state: \"-1\" is not a decimal number"},
        BadOptions{"RngStateMinusZero",
                   {"--floor", "1", "--rng-state", "-0"},
                   "--rng-state: \"-0\" is not a decimal number"},
        BadOptions{"RngStateTooLarge",
                   {"--floor", "1", "--rng-state", "4294967296"},
                   "--rng-state: Value 4294967296 not in range 0 to 4294967295"},
        BadOptions{"RngStateWithoutFloor", {"--rng-state", "5"}, "--rng-state requires --floor"},
        BadOptions{"FloorWithHeadless",
                   {"--floor", "2", "--headless", "--play", "good.kdemo"},
                   "--floor excludes --headless"},
        BadOptions{"UnknownOption", {"--bogus"}, "The following argument was not expected: --bogus"},
        // A name alone is a demo to watch in the window, and only that.
        BadOptions{"StrayArgument",
                   {"--headless", "--play", "good.kdemo", "stray"},
                   "--headless excludes FILE.kdemo"},
        BadOptions{"DemoAloneAndPlay", {"good.kdemo", "--play", "taken.kdemo"}, "--play excludes FILE.kdemo"},
        BadOptions{"DemoAloneHeadless",
                   {"--headless", "good.kdemo", "--dump-state", "o.json"},
                   "--headless excludes FILE.kdemo"},
        BadOptions{
            "DemoAloneRecorded", {"good.kdemo", "--record", "r.kdemo"}, "--record excludes FILE.kdemo"},
        BadOptions{"DemoAloneContinued", {"--continue", "good.kdemo"}, "--continue excludes FILE.kdemo"},
        BadOptions{"DemoAloneAndFloor", {"good.kdemo", "--floor", "3"}, "--floor excludes FILE.kdemo"},
        BadOptions{"TwoDemosAlone", {"good.kdemo", "taken.kdemo"}, "one demo at a time, not 2"},
        BadOptions{"ThreeDemosAlone",
                   {"good.kdemo", "--language", "ja", "taken.kdemo", "taken.kdemo"},
                   "one demo at a time, not 3"},
        BadOptions{"DemoAloneNamedNothing", {""}, "the demo to watch is named \"\""},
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
        BadOptions{"StopAtNotDecimal",
                   {"--headless", "--play", "good.kdemo", "--stop-at", "1e3"},
                   "--stop-at: \"1e3\" is not a decimal number"},
        BadOptions{"StopAtNegative",
                   {"--headless", "--play", "good.kdemo", "--stop-at", "-1"},
                   "--stop-at: \"-1\" is not a decimal number"},
        BadOptions{
            "StopAtInTheWindow", {"--play", "good.kdemo", "--stop-at", "3"}, "--stop-at requires --headless"},
        BadOptions{"StopAtWithoutADemo",
                   {"--headless", "--fuzz-reads", "10", "--stop-at", "3"},
                   "--stop-at requires --play"},
        BadOptions{
            "AtNotDecimal", {"--play", "good.kdemo", "--at", "1e3"}, "--at: \"1e3\" is not a decimal number"},
        BadOptions{
            "AtHeadless", {"--headless", "--play", "good.kdemo", "--at", "3"}, "--headless excludes --at"},
        BadOptions{
            "AtWithoutADemo", {"--at", "3"}, "--at needs a demo to watch: --play FILE.kdemo or FILE.kdemo"},
        BadOptions{"FuzzSeedAlone",
                   {"--headless", "--play", "good.kdemo", "--fuzz-seed", "3"},
                   "--fuzz-seed requires --fuzz-reads"},
        // A file name is a name: "" is none (once exit 0 with nothing written), and "-" is standard input
        // for --play only (once a file named "-").
        BadOptions{"DumpStateNamedNothing",
                   {"--headless", "--play", "good.kdemo", "--dump-state", ""},
                   "--dump-state needs a file name, not \"\""},
        BadOptions{"ScreenshotNamedNothing",
                   {"--headless", "--play", "good.kdemo", "--screenshot", ""},
                   "--screenshot needs a file name, not \"\""},
        BadOptions{"RecordNamedNothing", {"--record", ""}, "--record needs a file name, not \"\""},
        BadOptions{"PlayNamedNothing", {"--headless", "--play", ""}, "--play needs a file name, not \"\""},
        BadOptions{"DumpStateToADash",
                   {"--headless", "--play", "good.kdemo", "--dump-state", "-"},
                   "--dump-state: \"-\" is not standard output here; name a file"},
        BadOptions{"RecordToADash",
                   {"--headless", "--play", "good.kdemo", "--record", "-"},
                   "--record: \"-\" is not standard output here; name a file"},
        BadOptions{"VersionWithMore", {"--version", "extra"}, "--version goes alone"}),
    RefusalName);

// Runs the same command first without and then with --force. The order matters: the forced run
// replaces taken.kdemo, and the refusals before it need the file as it was.
TEST(CliRecordTarget, AnExistingFileIsKeptUnlessForced) {
    ScratchDir dir;
    WriteText(dir / "good.kdemo", kGoodDemo);
    // Not a valid demo on purpose. The existing file is refused for being there, whatever it
    // holds, and the later parse of taken.kdemo can succeed only if the forced run really replaced
    // this text.
    WriteText(dir / "taken.kdemo", "mine\n");
    const std::vector<std::string> copy = {"--headless",  "--play",       "good.kdemo", "--record",
                                           "taken.kdemo", "--dump-state", "out.json"};
    // The dump is asked for as well, to show that a refused recording stops the other output too.
    ExpectRefused(dir, copy, "taken.kdemo: the file exists; give --force to overwrite it");
    // The window refuses it before it opens.
    ExpectRefused(dir, {"--record", "taken.kdemo"},
                  "taken.kdemo: the file exists; give --force to overwrite it");

    // A changed copy of the same arguments, so that --force is the only difference between the
    // refused run and the accepted one.
    auto forced = copy;
    forced.push_back("--force");
    const auto result = RunKrast(forced, dir);
    EXPECT_EQ(result.status, 0) << result.err;
    std::string error;
    // Parsed and not compared as raw text, because the written file also holds the notes, which
    // the original demo lacks.
    const auto copied = ParseDemo(ReadFile(dir / "taken.kdemo"), &error);
    ASSERT_TRUE(copied) << error;
    // FormatDemo leaves the notes out, so this compares the runs alone; the notes are checked on
    // their own below.
    EXPECT_EQ(FormatDemo(*copied), kGoodDemo) << "the same reads";
    // The whole list is compared, so a further note, a missing one or another order fails.
    // KRAST_VERSION is a string literal joined to its neighbours by the compiler, which keeps the
    // test valid when the version changes.
    EXPECT_EQ(copied->notes,
              (std::vector<std::string>{"# krast " KRAST_VERSION ", headless", "# a copy of good.kdemo"}));
}

// The session is the game's own file and what --continue reads: no output may replace it, by any name.
TEST(CliSession, NoOutputMayReplaceTheSession) {
    ScratchDir dir;
    // Path() is needed for the two steps: dir / "state" gives a string, which cannot take another
    // / after it.
    std::filesystem::create_directories(dir.Path() / "state" / "krast");
    const std::string session = dir / "state/krast/session.kdemo";
    // The session has to exist and be a valid demo, so that --continue has something to read and
    // the refusal can come only from the output's name.
    WriteText(session, kGoodDemo);
    // A second name for the session. Comparing the names as text would miss it; the link has to be
    // followed.
    std::filesystem::create_symlink(session, dir / "link.kdemo");
    Launch launch;
    // The / binds tighter than the +, so the path is built first and then put after the variable's
    // name. It points the program at the session made above, and not at the one of whoever runs
    // the tests.
    launch.setEnv = {"XDG_STATE_HOME=" + dir / "state"};
    // The last case carries --force, since the session exists and would otherwise be refused as an
    // existing file. So --force does not open the way to the session.
    const std::vector<std::string> cases[] = {{"--continue", "--dump-state", session},
                                              {"--continue", "--dump-state", "link.kdemo"},
                                              {"--record", session, "--force"}};
    for (const auto& args : cases) {
        SCOPED_TRACE(args[1]);
        // The index of the output option; its file name follows it. With --continue first they are
        // at 1 and 2, which gives "--dump-state names the session the game keeps to continue:
        // link.kdemo"; with --record first they are at 0 and 1.
        const size_t option = args[0] == "--continue" ? 1 : 0;
        ExpectRefused(dir, args,
                      args[option] + " names the session the game keeps to continue: " + args[option + 1],
                      launch);
        // Checked after each case and not once at the end, so a failure points to the arguments
        // that changed the session.
        EXPECT_EQ(ReadFile(session), kGoodDemo);
    }
}

// Leading zeros mean decimal, as in demo files (once 010 was floor 8 and 0123 state 83).
TEST(CliNumbers, LeadingZerosAreDecimal) {
    ScratchDir dir;
    // Takes the arguments by value, so adding the dump option leaves the caller's list alone. The
    // text is read back before the lambda returns, so all calls can share f.json and the order in
    // which EXPECT_EQ evaluates its two sides does not matter.
    auto floorDump = [&](std::vector<std::string> args) {
        args.insert(args.end(), {"--dump-state", "f.json"});
        const auto result = RunKrast(args, dir);
        // EXPECT and not ASSERT: the ASSERT macros return without a value, which does not compile
        // in a lambda that returns a string.
        EXPECT_EQ(result.status, 0) << result.err;
        return ReadFile(dir / "f.json");
    };
    // Both numbers change if the leading zero means octal: 010 would be 8 and 0123 would be 64 +
    // 16 + 3 = 83.
    EXPECT_EQ(floorDump({"--floor", "010", "--rng-state", "0123"}),
              floorDump({"--floor", "10", "--rng-state", "123"}));
    // Several zeros in front, and a number made of zeros alone: "00" must still be 0 and not lose
    // all its digits.
    EXPECT_EQ(floorDump({"--floor", "0005", "--rng-state", "00"}),
              floorDump({"--floor", "5", "--rng-state", "0"}));
    // Guards the first comparison: if floors 10 and 8 gave equal dumps, reading 010 as 8 would go
    // unnoticed there.
    EXPECT_NE(floorDump({"--floor", "10"}), floorDump({"--floor", "8"}));
}

// Its cases run in a folder with good.kdemo, sub/ and link -> good.kdemo.
using SameFileCase = Refusal;

// The cases of this class run as Cli/CliSameFile, while the plain tests below that use the same
// name run as CliSameFile. A test filter needs a pattern that covers both, such as *CliSameFile*.
class CliSameFile : public testing::TestWithParam<SameFileCase> {};

// Two of --play, --record, --dump-state and --screenshot that name one file, by whatever path: the
// demo once became JSON, a recording was lost under the dump.
TEST_P(CliSameFile, IsRefusedBeforeAnythingIsWritten) {
    // The same folder is built for each case, though a case uses only part of it. A relative link
    // target is resolved from the link's own folder, so both links stay inside the scratch folder.
    ScratchDir dir;
    WriteText(dir / "good.kdemo", kGoodDemo);
    std::filesystem::create_directory(dir / "sub");
    std::filesystem::create_symlink("good.kdemo", dir / "link");
    // Points to a file that does not exist yet. With neither name leading to a file there is
    // nothing on disk to compare, so the match has to come from where the link leads.
    std::filesystem::create_symlink("new.json", dir / "to-new");
    ExpectRefused(dir, GetParam().args, GetParam().reason);
}

// Each reason gives the two options and then the path of the second as the player typed it, so
// "sub/../good.kdemo" is not shortened. The order of the options in the reason is part of what is
// checked. RecordOverTheDemoThroughALink needs --force, or the existing file could be the reason
// instead, and the last case has no --headless, to cover the window as well.
INSTANTIATE_TEST_SUITE_P(
    Cli, CliSameFile,
    testing::Values(SameFileCase{"DumpOverTheDemo",
                                 {"--headless", "--play", "good.kdemo", "--dump-state", "good.kdemo"},
                                 "--play and --dump-state name the same file: good.kdemo"},
                    SameFileCase{"ScreenshotOverTheDemoByAnotherPath",
                                 {"--headless", "--play", "good.kdemo", "--screenshot", "sub/../good.kdemo"},
                                 "--play and --screenshot name the same file: sub/../good.kdemo"},
                    SameFileCase{"RecordOverTheDemoThroughALink",
                                 {"--headless", "--play", "good.kdemo", "--record", "link", "--force"},
                                 "--play and --record name the same file: link"},
                    SameFileCase{"ReportOverTheDemoThroughALink",
                                 {"--headless", "--play", "good.kdemo", "--report", "link"},
                                 "--play and --report name the same file: link"},
                    SameFileCase{"RecordAndDumpOneNewFile",
                                 {"--headless", "--fuzz-reads", "10", "--record", "x.kdemo", "--dump-state",
                                  "./x.kdemo"},
                                 "--record and --dump-state name the same file: ./x.kdemo"},
                    SameFileCase{"DumpAndScreenshotThroughADanglingLink",
                                 {"--headless", "--play", "good.kdemo", "--dump-state", "to-new",
                                  "--screenshot", "new.json"},
                                 "--dump-state and --screenshot name the same file: new.json"},
                    SameFileCase{"TheWindowRecordAndDump",
                                 {"--record", "r.kdemo", "--dump-state", "sub/../r.kdemo"},
                                 "--record and --dump-state name the same file: sub/../r.kdemo"}),
    RefusalName);

// A demo read from "-" is an input as much as a named one: an output that names the standard input's
// file, by any name (/dev/stdin too), once replaced the demo with the dump. A pipe read from counts too.
TEST(CliSameFile, AnOutputMayNotNameTheStandardInput) {
    ScratchDir dir;
    WriteText(dir / "good.kdemo", kGoodDemo);
    std::filesystem::create_symlink("good.kdemo", dir / "link");
    // Two ways to feed the same demo: one run has the file itself as its standard input, the other
    // gets its bytes through a pipe and so has no file name to compare.
    Launch fromTheDemo, throughAPipe;
    fromTheDemo.stdinPath = dir / "good.kdemo";
    // The program's command line follows the wrapper, so sh takes the program as $0 and its
    // arguments as "$@", quoted to keep each one whole. The relative good.kdemo relies on the
    // shell running in the scratch folder.
    throughAPipe.wrapper = {"sh", "-c", "cat good.kdemo | \"$0\" \"$@\""};
    // Holds the arguments and the end of the reason; the loop puts "--play - and " in front, which
    // is the same for all of them.
    struct Case {
        std::vector<std::string> args;
        std::string named;  // the output refused, as the player named it
    };
    // Two cases reach the demo through the system's names for the open input, two through the
    // folder: its own name and a link. The last one runs without --headless, so the window is held
    // to the same rule.
    const Case cases[] = {
        {{"--headless", "--play", "-", "--dump-state", "/dev/stdin"},
         "--dump-state name the same file: /dev/stdin"},
        {{"--headless", "--play", "-", "--screenshot", "good.kdemo"},
         "--screenshot name the same file: good.kdemo"},
        {{"--headless", "--play", "-", "--record", "link", "--force"}, "--record name the same file: link"},
        {{"--play", "-", "--dump-state", "/proc/self/fd/0"},
         "--dump-state name the same file: /proc/self/fd/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        // Written afresh for each case: should one run replace the demo, the next would otherwise
        // start from the damaged file and fail for another reason.
        WriteText(dir / "good.kdemo", kGoodDemo);
        ExpectRefused(dir, c.args, "--play - and " + c.named, fromTheDemo);
    }
    // Standard input from a pipe: writing into it would feed the program itself, or hang once it is full.
    ExpectRefused(dir, {"--headless", "--play", "-", "--dump-state", "/dev/stdin"},
                  "--play - and --dump-state name the same file: /dev/stdin", throughAPipe);
    // Another output while the standard input is a demo file: written as usual.
    const auto other = RunKrast({"--headless", "--play", "-", "--dump-state", "out.json"}, dir, fromTheDemo);
    // The rule must not go too far: reading from standard input does not forbid outputs, only
    // those that lead back to the file being read.
    EXPECT_EQ(other.status, 0) << other.err;
    EXPECT_FALSE(ReadFile(dir / "out.json").empty());
}

// The exception to the rule above: /dev/null is one file named twice, yet writing to it replaces
// nothing, so neither output can destroy the other and the run has to succeed.
TEST(CliSameFile, DevicesMayBeShared) {
    ScratchDir dir;
    WriteText(dir / "good.kdemo", kGoodDemo);
    const auto result = RunKrast(
        {"--headless", "--play", "good.kdemo", "--dump-state", "/dev/null", "--screenshot", "/dev/null"},
        dir);
    EXPECT_EQ(result.status, 0) << result.err;
}

// Every output is checked before the game starts (once a long run failed at its end, its recording
// already written).
TEST(CliOutputCheck, AnOutputThatCannotBeWrittenIsRefusedFirst) {
    ScratchDir dir;
    WriteText(dir / "good.kdemo", kGoodDemo);
    std::filesystem::create_directory(dir / "folder");
    // The arguments that name the bad output, and the whole reason expected for it.
    struct Case {
        std::vector<std::string> output;
        std::string error;
    };
    // Three different causes: a folder on the way that is missing, from the root or from the run's
    // own folder, a regular file used as a folder, and a target that is itself a folder. Each has
    // to be found without creating anything.
    const Case cases[] = {
        {{"--dump-state", "/nonexistent/x.json"},
         "/nonexistent/x.json: cannot write: No such file or directory"},
        {{"--dump-state", "good.kdemo/x.json"}, "good.kdemo/x.json: cannot write: Not a directory"},
        {{"--dump-state", "folder"}, "folder: cannot write: Is a directory"},
        {{"--screenshot", "missing/x.png"}, "missing/x.png: cannot write: No such file or directory"},
    };
    for (const Case& c : cases) {
        // The recording itself could be written, so its absence afterwards shows that all outputs
        // are checked before the first is created. The three million reads stand for the long run
        // that must not be played before the refusal.
        std::vector<std::string> args = {"--headless", "--fuzz-reads", "3000000", "--record", "r.kdemo"};
        // Replaces the whole list and not just part of it, as --play and --fuzz-reads exclude each
        // other. With this case the check is seen for both sources of reads, a demo and random
        // input.
        if (c.output[0] == "--screenshot")
            args = {"--headless", "--play", "good.kdemo", "--record", "r.kdemo"};
        // The bad output goes last, behind a good one, so a check that stopped at the first output
        // would miss it.
        args.insert(args.end(), c.output.begin(), c.output.end());
        ExpectRefused(dir, args, c.error);
    }
    // Refused before the floor is printed.
    ExpectRefused(dir, {"--floor", "3", "--dump-state", "/nonexistent/x.json"},
                  "/nonexistent/x.json: cannot write: No such file or directory");
}

// Named with --play or alone (as a file manager opens it), a demo is checked as the headless run checks it.
TEST(CliDemoFile, TheWindowRefusesABadDemoBeforeItOpens) {
    ScratchDir dir;
    WriteText(dir / "in.kdemo", "KRAST-DEMO 1\n1 0\n");
    std::filesystem::create_directory(dir / "folder.kdemo");
    // The same fault is expected in the same words for --play, for the name alone and for the name
    // after another option. The missing file and the folder repeat the reasons of
    // MissingDirectoryAndUnreadableAreRefused, here without --headless.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--play", "in.kdemo"}, "in.kdemo: line 2: count is 0 (1 to 2147483647)"},
        {{"in.kdemo"}, "in.kdemo: line 2: count is 0 (1 to 2147483647)"},
        {{"--language", "ja", "in.kdemo"}, "in.kdemo: line 2: count is 0 (1 to 2147483647)"},
        {{"missing.kdemo"}, "missing.kdemo: cannot open: No such file or directory"},
        {{"folder.kdemo"}, "folder.kdemo: cannot read: it is a directory"}};
    for (const auto& [args, error] : cases) ExpectRefused(dir, args, error);
}

// The demo is good and the dump could be written, so the missing folder of the recording is the
// one thing wrong. It has to stop the run before out.json appears.
TEST(CliRecordTarget, APlaceThatCannotBeWrittenIsRefusedBeforeTheGame) {
    ScratchDir dir;
    WriteText(dir / "good.kdemo", kGoodDemo);
    ExpectRefused(
        dir,
        {"--headless", "--play", "good.kdemo", "--record", "no-folder/r.kdemo", "--dump-state", "out.json"},
        "no-folder/r.kdemo: cannot write: No such file or directory");
}

}  // namespace
}  // namespace krast::test
