// Demo text: what the parser accepts, what it refuses and how it says so.
#include "demo/demo_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "test_support.h"
#include "tests/scratch_dir.h"

namespace krast {
namespace {

// Checks demo parsing, formatting and playback from text in memory, then loading from disk. Two
// tables drive ParseDemo: an accepted row pairs text with its runs, a refused row with the exact
// error message. The DemoFileOnDisk fixture writes files into a scratch folder and passes their
// paths to LoadDemo, whose errors are the same line messages with the path in front, or a fault of
// the file itself. Results are compared as mask and count pairs, as totals from DemoReads, or as
// text from FormatDemo.
struct Accepted {
    const char* name;
    std::string text;
    std::vector<std::pair<int, uint32_t>> runs;
};

class DemoTextAccepted : public testing::TestWithParam<Accepted> {};

// The runs are copied into plain pairs so that the comparison needs no equality on DemoRun and a
// failure can print both lists. The ASSERT has to come before the loop, which dereferences the
// demo.
TEST_P(DemoTextAccepted, GivesTheRuns) {
    std::string error;
    auto demo = ParseDemo(GetParam().text, &error);
    ASSERT_TRUE(demo) << error;
    std::vector<std::pair<int, uint32_t>> runs;
    for (const DemoRun& run : demo->runs) runs.emplace_back(run.mask, uint32_t{run.count});
    EXPECT_EQ(runs, GetParam().runs);
}

// The rows fix the edges of the format. LongestLine is 3 + 4093 = 4096 bytes before its line end,
// so the limit takes in trailing blanks but not the carriage return or newline. LeadingZeros reads
// 010 as decimal ten, not octal eight. Row names become test names, so they must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Demos, DemoTextAccepted,
    testing::Values(Accepted{"HeaderOnly", "KRAST-DEMO 1\n", {}},
                    Accepted{"HeaderWithoutNewline", "KRAST-DEMO 1", {}},
                    Accepted{"Example", "KRAST-DEMO 1\n# start\n0 5\n16 2\n0 1\n", {{0, 5}, {16, 2}, {0, 1}}},
                    Accepted{"CrLf", "KRAST-DEMO 1\r\n0 5\r\n\r\n16 2\r\n", {{0, 5}, {16, 2}}},
                    Accepted{"CommentsBlanksTabs",
                             "KRAST-DEMO 1\n\n   \n# x\n\t255\t7 # seven\n  1   2  \n",
                             {{255, 7}, {1, 2}}},
                    Accepted{"LargestValues", "KRAST-DEMO 1\n255 2147483647\n", {{255, 2147483647}}},
                    Accepted{"LeadingZeros", "KRAST-DEMO 1\n007 010\n", {{7, 10}}},
                    Accepted{"EqualNeighboursKeptAsWritten", "KRAST-DEMO 1\n3 1\n3 1\n", {{3, 1}, {3, 1}}},
                    Accepted{"LastLineWithoutNewline", "KRAST-DEMO 1\n4 4", {{4, 4}}},
                    Accepted{"LongestLine", "KRAST-DEMO 1\n1 2" + std::string(4093, ' ') + "\r\n", {{1, 2}}}),
    [](const auto& info) { return info.param.name; });

// A row's text must hold one fault that is met first, since the parser's message is compared
// whole, line number and wording included.
struct Refused {
    const char* name;
    std::string text;
    std::string error;  // the whole message
};

class DemoTextRefused : public testing::TestWithParam<Refused> {};

TEST_P(DemoTextRefused, NamesTheLineAndTheFault) {
    std::string error;
    EXPECT_FALSE(ParseDemo(GetParam().text, &error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Demos, DemoTextRefused,
    testing::Values(
        Refused{"Empty", "", "line 1: the file is empty; the first line must be \"KRAST-DEMO 1\""},
        Refused{"WrongHeader", "KRAST-DEMO 2\n0 1\n", "line 1: the first line must be \"KRAST-DEMO 1\""},
        Refused{"HeaderWithComment", "KRAST-DEMO 1 # x\n", "line 1: the first line must be \"KRAST-DEMO 1\""},
        Refused{"MissingHeader", "0 1\n", "line 1: the first line must be \"KRAST-DEMO 1\""},
        Refused{"ByteOrderMark", "\xEF\xBB\xBFKRAST-DEMO 1\n", "line 1: not ASCII text (byte 239)"},
        Refused{"MaskAbove255", "KRAST-DEMO 1\n0 1\n256 1\n", "line 3: mask is too large: 256 (0 to 255)"},
        Refused{"CountZero", "KRAST-DEMO 1\n\n# c\n1 0\n", "line 4: count is 0 (1 to 2147483647)"},
        Refused{"NegativeMask", "KRAST-DEMO 1\n-1 1\n", "line 2: mask is negative: -1 (0 to 255)"},
        Refused{"NegativeCount", "KRAST-DEMO 1\n1 -5\n", "line 2: count is negative: -5 (1 to 2147483647)"},
        Refused{"NonNumericMask", "KRAST-DEMO 1\nx 1\n", "line 2: mask is not a number: x (0 to 255)"},
        Refused{"SignOnly", "KRAST-DEMO 1\n- 1\n", "line 2: mask is not a number: - (0 to 255)"},
        Refused{"PlusSign", "KRAST-DEMO 1\n1 +1\n", "line 2: count is not a number: +1 (1 to 2147483647)"},
        Refused{"Hexadecimal", "KRAST-DEMO 1\n0x10 1\n", "line 2: mask is not a number: 0x10 (0 to 255)"},
        Refused{"DigitsThenLetters", "KRAST-DEMO 1\n1 99999999999999999999z\n",
                "line 2: count is not a number: 99999999999999999999z (1 to 2147483647)"},
        Refused{"CountOverflows", "KRAST-DEMO 1\n1 2147483648\n",
                "line 2: count is too large: 2147483648 (1 to 2147483647)"},
        Refused{"CountOverflows32Bits", "KRAST-DEMO 1\n1 4294967297\n",
                "line 2: count is too large: 4294967297 (1 to 2147483647)"},
        Refused{"CountOverflows64Bits", "KRAST-DEMO 1\n1 184467440737095516160\n",
                "line 2: count is too large: 184467440737095516160 (1 to 2147483647)"},
        Refused{"LongFieldCutShort", "KRAST-DEMO 1\n1 " + std::string(1000, '9') + "\n",
                "line 2: count is too large: " + std::string(24, '9') + "... (1 to 2147483647)"},
        Refused{"ExtraField", "KRAST-DEMO 1\n1 2 3\n", "line 2: expected \"MASK COUNT\", found 3 fields"},
        Refused{"OneField", "KRAST-DEMO 1\n1\n", "line 2: expected \"MASK COUNT\", found 1 field"},
        Refused{"ExtraFieldAfterCrLfLines", "KRAST-DEMO 1\r\n1 2\r\n1 2 # ok\r\n1 2 3\r\n",
                "line 4: expected \"MASK COUNT\", found 3 fields"},
        Refused{"BinaryFile", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
                "line 1: not ASCII text (byte 137)"},
        Refused{"NulByte", std::string("KRAST-DEMO 1\n1 1\n1\0 1\n", 22), "line 3: not ASCII text (byte 0)"},
        Refused{"ByteInComment", "KRAST-DEMO 1\n1 1 # caf\xC3\xA9\n", "line 2: not ASCII text (byte 195)"},
        Refused{"LoneCarriageReturn", "KRAST-DEMO 1\n1\r1\n", "line 2: not ASCII text (byte 13)"},
        Refused{"LineTooLong", "KRAST-DEMO 1\n\n1 2" + std::string(4094, ' ') + "\n",
                "line 3: longer than 4096 bytes"},
        Refused{"LongCommentTooLong", "KRAST-DEMO 1\n1 2 #" + std::string(5000, 'x'),
                "line 2: longer than 4096 bytes"}),
    [](const auto& info) { return info.param.name; });

// Comparing the formatted text of both demos stands in for comparing the runs. The total is 5 + 2
// + 1 = 8 reads: the counts are added, not the runs.
TEST(DemoText, FormatsOneLinePerRunAndParsesBack) {
    Demo demo{{{0, 5}, {16, 2}, {0, 1}}};
    EXPECT_EQ(FormatDemo(demo), "KRAST-DEMO 1\n0 5\n16 2\n0 1\n");
    std::string error;
    auto parsed = ParseDemo(FormatDemo(demo), &error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(FormatDemo(*parsed), FormatDemo(demo));
    EXPECT_EQ(DemoReads(demo), 8u);
}

// A mask of 0 is a real read with no key pressed, so the end has to be nullopt and not 0. The
// second call past the end shows that the player stays finished.
TEST(DemoPlayer, HandsOutEveryReadInOrderThenNothing) {
    DemoPlayer player(Demo{{{1, 2}, {0, 1}}});
    EXPECT_EQ(player.Next(), 1);
    EXPECT_EQ(player.Next(), 1);
    EXPECT_EQ(player.Next(), 0);
    EXPECT_EQ(player.Next(), std::nullopt);
    EXPECT_EQ(player.Next(), std::nullopt);
}

class DemoFileOnDisk : public testing::Test {
  protected:
    // Writes the text byte for byte, replacing a file of the same name, and returns its full path.
    // The stream is a temporary that closes at the end of its statement, so the bytes are in the
    // file before a caller loads it.
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return (dir_ / name).string();
    }
    // Must stay declared before dir_: members are initialised in the order of declaration, and
    // dir_ takes its value from this one.
    test::ScratchDir scratch_;
    std::filesystem::path dir_ = scratch_.Path();
};

// The path in the message is the one given to LoadDemo, so the expected text is built from the
// same string.
TEST_F(DemoFileOnDisk, ErrorsNameTheFile) {
    std::string error;
    const std::string bad = Write("bad.kdemo", "KRAST-DEMO 1\n1 1 1\n");
    EXPECT_FALSE(LoadDemo(bad, &error));
    EXPECT_EQ(error, bad + ": line 2: expected \"MASK COUNT\", found 3 fields");

    const std::string missing = (dir_ / "missing.kdemo").string();
    EXPECT_FALSE(LoadDemo(missing, &error));
    EXPECT_EQ(error, missing + ": cannot open: No such file or directory");

    EXPECT_FALSE(LoadDemo(dir_.string(), &error));
    EXPECT_EQ(error, dir_.string() + ": cannot read: it is a directory");
}

// Only a regular file is read, at once and a line at a time: a FIFO with no writer once hung the
// program, a device or a long line was read whole first (a 64 MB line took 600 MB).
TEST_F(DemoFileOnDisk, WhatIsNotADemoIsRefusedWithoutWaitingOrReadingItWhole) {
    // Opening a FIFO for reading normally blocks until a writer comes. Nothing here measures time:
    // a load that waited would show as a test that hangs.
    const std::string fifo = (dir_ / "fifo.kdemo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string longLine = Write("long.kdemo", "KRAST-DEMO 1\n");
    {
        // Appends to the header already written. The inner block closes the stream, so the whole
        // line is on disk before the file is loaded.
        std::ofstream out(longLine, std::ios::app | std::ios::binary);
        const std::string zeros(1 << 20, '0');
        for (int i = 0; i < 8; ++i) out << zeros;  // "0000…" with no end: 8 MiB
    }
    struct Case {
        std::string path;
        std::string error;
    };
    const Case cases[] = {
        {fifo, fifo + ": cannot read: not a regular file (give - to read standard input)"},
        {"/dev/zero", "/dev/zero: cannot read: not a regular file (give - to read standard input)"},
        {longLine, longLine + ": line 2: longer than 4096 bytes"},
        {Write("split.kdemo", "KRAST-DEMO 1\n0 1\n" + std::string(70000, ' ') + "1 1\n"),
         (dir_ / "split.kdemo").string() + ": line 3: longer than 4096 bytes"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(LoadDemo(c.path, &error)) << c.path;
        EXPECT_EQ(error, c.error);
    }
}

// A demo may hold 64 MiB of text, the end of its last line not counted: one that large whose last line has
// no end is read, and so is a copy of it, which ends that line; a byte more is refused.
TEST_F(DemoFileOnDisk, TheLargestDemoIsReadWithOrWithoutTheEndOfItsLastLine) {
    const std::string largest = test::LargestDemoText();
    ASSERT_EQ(largest.size(), kMaxDemoBytes);
    // Takes off the header and its newline, then adds one byte for the newline the last line
    // lacks, so that the rest divides into 4-byte lines: (67108864 - 12 - 1 + 1) / 4 = 16777213
    // reads.
    const uint64_t reads = (kMaxDemoBytes - kDemoHeader.size() - 1 + 1) / 4;  // "M 1\n" a read
    struct Case {
        const char* what;
        const char* after;
        bool read;
    } cases[] = {
        {"no end to its last line", "", true},
        {"its last line ended", "\n", true},
        {"its last line ended twice", "\n\n", false},
        {"a byte more in its last line", "0", false},
        {"a byte more in a last line that ends", "0\n", false},
    };
    // One added newline is free; a second one counts towards the size. An added 0 turns the last
    // count from 1 into 10, which is still valid text, so only the size can refuse it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Write("largest.kdemo", largest + c.after);
        std::string error;
        const auto demo = LoadDemo(path, &error);
        if (c.read) {
            ASSERT_TRUE(demo) << error;
            EXPECT_EQ(DemoReads(*demo), reads);
        } else {
            EXPECT_FALSE(demo);
            EXPECT_EQ(error, path + ": too large for a demo (over 64 MiB)");
        }
    }
}

// Lines that cross the pieces the file is read in come out whole.
TEST_F(DemoFileOnDisk, ALongFileReadsAsItsText) {
    std::string text = "KRAST-DEMO 1\r\n";
    // The mask stays within 0 to 255 and the count starts at 1, so the lines are valid. Every
    // third line, from the first, ends in a comment and CR LF: "0 1 # x", then "1 2", "2 3". The
    // varying lengths move the line ends about relative to any fixed piece size.
    for (int i = 0; text.size() < 300000; ++i)
        text += std::to_string(i % 256) + " " + std::to_string(i + 1) + (i % 3 ? "\n" : " # x\r\n");
    std::string error;
    const auto fromText = ParseDemo(text, &error);
    ASSERT_TRUE(fromText) << error;
    const auto fromFile = LoadDemo(Write("long.kdemo", text), &error);
    ASSERT_TRUE(fromFile) << error;
    EXPECT_EQ(FormatDemo(*fromFile), FormatDemo(*fromText));
    // Guards against both loads agreeing on a demo that was cut short.
    EXPECT_GT(fromFile->runs.size(), 20000u);
}

// A bound on the reads in all refuses a demo at the line whose count passes it, blank lines and comments
// counted as lines; a demo reaching it exactly loads, and the largest counts do not wrap the sum.
TEST_F(DemoFileOnDisk, ABoundOnTheReadsRefusesTheLineThatPassesIt) {
    const std::string big = "2147483647\n";
    struct Case {
        std::string text;
        uint64_t most;
        std::string error;  // "" when it loads
    };
    const Case cases[] = {
        {"KRAST-DEMO 1\n0 3\n1 2\n", 5, ""},
        {"KRAST-DEMO 1\n0 3\n# a comment\n\n1 3\n", 5,
         "line 5: the counts add up to more than 5 key reads, as meant"},
        {"KRAST-DEMO 1\n0 6\n", 5, "line 2: the counts add up to more than 5 key reads, as meant"},
        {"KRAST-DEMO 1\n0 " + big + "1 " + big + "0 " + big, 3 * uint64_t{2147483647}, ""},
        {"KRAST-DEMO 1\n0 " + big + "1 " + big + "0 " + big + "1 1\n", 3 * uint64_t{2147483647},
         "line 5: the counts add up to more than 6442450941 key reads, as meant"},
    };
    for (const Case& c : cases) {
        const std::string path = Write("bounded.kdemo", c.text);
        std::string error;
        // The bound's second member is the text that ends the error message.
        const auto demo = LoadDemo(path, &error, DemoReadBound{c.most, "as meant"});
        EXPECT_EQ(demo.has_value(), c.error.empty()) << c.text;
        if (!c.error.empty()) {
            EXPECT_EQ(error, path + ": " + c.error);
        }
        // The same file loads without a bound, so the refusal above came from the bound alone.
        EXPECT_TRUE(LoadDemo(path, &error)) << "no bound: " << error;
    }
}

TEST_F(DemoFileOnDisk, LoadsAGoodFile) {
    std::string error;
    auto demo = LoadDemo(Write("good.kdemo", "KRAST-DEMO 1\r\n3 4\r\n"), &error);
    ASSERT_TRUE(demo) << error;
    EXPECT_EQ(DemoReads(*demo), 4u);
}

// Six reads take the whole first run and one of the second run's two. Five end exactly between
// runs and must not leave a run of count 0, which the parser would refuse. A length past the end,
// 99 of 8, gives the whole demo, and 0 gives the header alone.
TEST(DemoText, APrefixCutsTheRunWhereItEnds) {
    const Demo demo{{{0, 5}, {16, 2}, {0, 1}}};
    const std::pair<uint64_t, const char*> cases[] = {{0, ""},
                                                      {3, "0 3\n"},
                                                      {5, "0 5\n"},
                                                      {6, "0 5\n16 1\n"},
                                                      {8, "0 5\n16 2\n0 1\n"},
                                                      {99, "0 5\n16 2\n0 1\n"}};
    for (const auto& [reads, lines] : cases) {
        EXPECT_EQ(FormatDemo(DemoPrefix(demo, reads)), std::string(kDemoHeader) + "\n" + lines) << reads;
    }
}

}  // namespace
}  // namespace krast
