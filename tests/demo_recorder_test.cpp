// The demo recorder: minimal runs, a valid file at every moment, refusal to overwrite, and what a kill
// leaves.
#include "demo/demo_recorder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "test_support.h"
#include "tests/scratch_dir.h"

namespace krast {
namespace {

using namespace std::chrono_literals;

class DemoRecorderTest : public testing::Test {
  protected:
    std::string OnDisk() const { return test::ReadFile(path_); }

    // What the file holds once the flusher has looked at every read recorded so far.
    std::string AfterFlush(DemoRecorder& recorder) const {
        recorder.WaitForFlush();
        return OnDisk();
    }

    test::ScratchDir scratch_;
    std::filesystem::path dir_ = scratch_.Path();
    std::string path_ = (dir_ / "r.kdemo").string();
};

TEST_F(DemoRecorderTest, WritesTheHeaderAtOnce) {
    std::string error;
    auto recorder = DemoRecorder::Create(path_, false, &error, 1h);
    ASSERT_TRUE(recorder) << error;
    EXPECT_EQ(OnDisk(), "KRAST-DEMO 1\n");
}

TEST_F(DemoRecorderTest, FinishWritesOneLinePerRunOfEqualMasks) {
    std::string error;
    auto recorder = DemoRecorder::Create(path_, false, &error, 1h);
    ASSERT_TRUE(recorder) << error;
    for (uint8_t mask : {0, 0, 0, 16, 16, 0, 255, 0}) recorder->Record(mask);
    ASSERT_TRUE(recorder->Finish(&error)) << error;
    recorder->Record(7);  // after the end: ignored
    EXPECT_EQ(OnDisk(), "KRAST-DEMO 1\n0 3\n16 2\n0 1\n255 1\n0 1\n");
    EXPECT_EQ(recorder->Reads(), 8u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);  // no temporary left
}

TEST_F(DemoRecorderTest, RefusesAnExistingFileUnlessToldToOverwrite) {
    std::ofstream(path_) << "precious";
    std::string error;
    EXPECT_FALSE(DemoRecorder::Create(path_, false, &error, 1h));
    EXPECT_EQ(error, path_ + ": the file exists; give --force to overwrite it");
    EXPECT_EQ(OnDisk(), "precious");

    // Overwriting keeps the old file until the new recording has a read to write.
    auto recorder = DemoRecorder::Create(path_, true, &error, 1h);
    ASSERT_TRUE(recorder) << error;
    EXPECT_EQ(OnDisk(), "precious");
    recorder->Record(3);
    ASSERT_TRUE(recorder->Finish(&error)) << error;
    EXPECT_EQ(OnDisk(), "KRAST-DEMO 1\n3 1\n");
}

// A game that never started (the window could not open): nothing the player had is lost.
TEST_F(DemoRecorderTest, DiscardRemovesOnlyAFileItCreated) {
    std::string error;
    auto created = DemoRecorder::Create(path_, false, &error, 1h);
    ASSERT_TRUE(created) << error;
    created->Discard();
    EXPECT_FALSE(std::filesystem::exists(path_));

    std::ofstream(path_) << "precious";
    auto overwriting = DemoRecorder::Create(path_, true, &error, 1h);
    ASSERT_TRUE(overwriting) << error;
    overwriting->Discard();
    EXPECT_EQ(OnDisk(), "precious");
}

TEST_F(DemoRecorderTest, ReportsAPlaceItCannotWriteAndLeavesNothing) {
    std::string error;
    const std::string nowhere = (dir_ / "no-such-folder" / "r.kdemo").string();
    for (bool overwrite : {false, true}) {
        EXPECT_FALSE(DemoRecorder::Create(nowhere, overwrite, &error, 1h));
        EXPECT_EQ(error, nowhere + ": cannot write: No such file or directory");
    }
    EXPECT_FALSE(DemoRecorder::Create(dir_.string(), true, &error, 1h));
    EXPECT_EQ(error, dir_.string() + ": cannot write: Is a directory");
    EXPECT_TRUE(std::filesystem::is_directory(dir_));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 0);
}

TEST_F(DemoRecorderTest, FlushesTheRunOfAHeldKeyAndLaterContinuesIt) {
    std::string error;
    auto recorder = DemoRecorder::Create(path_, false, &error, 5ms);
    ASSERT_TRUE(recorder) << error;
    recorder->Record(4);
    recorder->Record(4);
    ASSERT_EQ(AfterFlush(*recorder), "KRAST-DEMO 1\n4 2\n");
    recorder->Record(4);  // the same run goes on: the line grows, no second "4" line
    ASSERT_EQ(AfterFlush(*recorder), "KRAST-DEMO 1\n4 3\n");
    recorder->Record(0);
    recorder->Record(1);
    ASSERT_EQ(AfterFlush(*recorder), "KRAST-DEMO 1\n4 3\n0 1\n1 1\n");
}

// Standing still (no key held) adds reads of 0 and nothing else: its line is written as it begins, and then
// nothing until another key, or the end; what is written is only what is new, to the same file (no copy
// replaces it).
TEST_F(DemoRecorderTest, StandingStillWritesNothingAndTheFileOnlyGrows) {
    std::string error;
    auto recorder = DemoRecorder::Create(path_, false, &error, 2ms);
    ASSERT_TRUE(recorder) << error;
    recorder->Record(16);
    recorder->Record(0);
    ASSERT_EQ(AfterFlush(*recorder), "KRAST-DEMO 1\n16 1\n0 1\n");  // the run of no key held, as it began
    const auto written = std::filesystem::last_write_time(path_);
    struct stat before {};
    ASSERT_EQ(::stat(path_.c_str(), &before), 0);
    for (int i = 0; i < 20000; ++i) {  // twenty flushes of standing still
        recorder->Record(0);
        if (i % 1000 == 999) recorder->WaitForFlush();
    }
    EXPECT_EQ(OnDisk(), "KRAST-DEMO 1\n16 1\n0 1\n");
    EXPECT_EQ(std::filesystem::last_write_time(path_), written) << "standing still wrote the file";
    recorder->Record(2);
    ASSERT_EQ(AfterFlush(*recorder), "KRAST-DEMO 1\n16 1\n0 20001\n2 1\n");
    ASSERT_TRUE(recorder->Finish(&error)) << error;
    EXPECT_EQ(OnDisk(), "KRAST-DEMO 1\n16 1\n0 20001\n2 1\n");
    struct stat after {};
    ASSERT_EQ(::stat(path_.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced, not added to";
}

TEST_F(DemoRecorderTest, DestroyedWithoutFinishingKeepsTheLastFlush) {
    std::string error;
    auto recorder = DemoRecorder::Create(path_, false, &error, 5ms);
    ASSERT_TRUE(recorder) << error;
    recorder->Record(1);
    ASSERT_EQ(AfterFlush(*recorder), "KRAST-DEMO 1\n1 1\n");
    recorder.reset();  // as if the program had been killed: no final write
    EXPECT_EQ(OnDisk(), "KRAST-DEMO 1\n1 1\n");

    auto slow = DemoRecorder::Create(path_, true, &error, 1h);
    ASSERT_TRUE(slow) << error;
    slow->Record(2);
    slow.reset();  // killed before its first flush: the file it was to overwrite is as it was
    EXPECT_EQ(OnDisk(), "KRAST-DEMO 1\n1 1\n");
}

TEST_F(DemoRecorderTest, RecordsAWholeGameThatReplaysTheSame) {
    std::string error;
    auto demo = LoadDemo(test::FixturePath("demos/play-5.kdemo"), &error);
    ASSERT_TRUE(demo) << error;
    auto recorder = DemoRecorder::Create(path_, false, &error, 1h);
    ASSERT_TRUE(recorder) << error;
    DemoPlayer player(*demo);
    while (auto mask = player.Next()) recorder->Record(*mask);
    ASSERT_TRUE(recorder->Finish(&error)) << error;

    auto recorded = LoadDemo(path_, &error);
    ASSERT_TRUE(recorded) << error;
    EXPECT_EQ(DemoReads(*recorded), DemoReads(*demo));
    for (size_t i = 1; i < recorded->runs.size(); ++i) {
        ASSERT_NE(recorded->runs[i].mask, recorded->runs[i - 1].mask) << "line " << i + 2;
    }
    EXPECT_EQ(test::DemoRun(std::move(*recorded)).Dump(), test::DemoRun(std::move(*demo)).Dump());
}

// A recording never grows past what a demo may hold (the end of its last line not counted), so it can
// always be read back: at its limit it keeps what it has (to the last read that fits, in a run that
// grows or a new line) and says it is full.
TEST_F(DemoRecorderTest, NeverWritesMoreThanItsLimitAndSaysWhenFull) {
    struct Case {
        const char* what;
        size_t maxBytes;
        std::vector<std::pair<uint8_t, uint32_t>> reads;  // runs recorded read by read
        const char* text;                                 // what is kept, the one read more included
        bool full;
    } cases[] = {
        {"just fits", 21, {{4, 10}, {0, 1}}, "KRAST-DEMO 1\n4 10\n0 2\n", false},
        {"a new line that does not fit", 20, {{4, 10}, {0, 1}}, "KRAST-DEMO 1\n4 10\n", true},
        {"a run whose count gains a digit", 16, {{4, 10}}, "KRAST-DEMO 1\n4 9\n", true},
        {"nothing fits", 12, {{255, 1}}, "KRAST-DEMO 1\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        std::filesystem::remove(path_);
        auto recorder = DemoRecorder::Create(path_, false, &error, 1h, WriteTarget::Named, c.maxBytes);
        ASSERT_TRUE(recorder) << error;
        for (const auto& [mask, count] : c.reads)
            for (uint32_t i = 0; i < count; ++i) recorder->Record(mask);
        recorder->Record(c.reads.back().first);  // one more of the last: it fits only if nothing was cut
        EXPECT_EQ(recorder->Full(), c.full);
        ASSERT_TRUE(recorder->Finish(&error)) << error;
        EXPECT_LE(OnDisk().size(), c.maxBytes + 1);  // the end of its last line not counted
        EXPECT_EQ(OnDisk(), c.text);
    }
}

// A game the recording starts with (a session continued) is written from its runs, not copied: the file,
// what the recorder says it holds and where it is full are what recording those reads one by one gives,
// also where its runs merge into lines, pass the largest count of a line or pass the limit, across
// flushes and the reads that follow.
TEST_F(DemoRecorderTest, AGameItStartsWithIsWrittenAsItsReadsWouldBe) {
    constexpr uint32_t kLine = kMaxDemoRunCount;
    Demo many;  // lines over several of the pieces a flush writes at a time
    for (uint32_t i = 0; i < 40000; ++i) many.runs.push_back({static_cast<uint8_t>(i % 3), 1 + i % 900});
    struct Case {
        const char* what;
        Demo played;
        std::vector<uint8_t> after;  // reads recorded one by one after it
        size_t maxBytes = kMaxDemoBytes;
    } cases[] = {
        {"its last run goes on", Demo{{{4, 2}, {0, 3}}}, {0, 0, 16}},
        {"equal neighbours are one line", Demo{{{3, 1}, {3, 1}, {5, 2}, {5, 1}}}, {5, 1}},
        {"a line at its largest count", Demo{{{1, kLine - 1}, {1, 5}, {2, 1}}}, {2}},
        {"its last line full", Demo{{{1, kLine}, {1, 2}}}, {1, 1}},
        {"nothing played", Demo{}, {7, 7}},
        {"many lines", many, {0, 1}},
        {"past the limit", Demo{{{4, 10}, {0, 1}, {8, 3}}}, {8, 8}, 20},
        {"the limit reached by the reads after it", Demo{{{4, 10}}}, {0, 0, 16}, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const std::string reference = (dir_ / "reference.kdemo").string();
        std::filesystem::remove(path_);
        std::filesystem::remove(reference);
        auto shared = DemoRecorder::Create(path_, false, &error, 2ms, WriteTarget::Named, c.maxBytes);
        auto copied = DemoRecorder::Create(reference, false, &error, 1h, WriteTarget::Named, c.maxBytes);
        ASSERT_TRUE(shared && copied) << error;
        shared->StartWith(std::make_shared<const Demo>(c.played));
        copied->RecordRuns(c.played);
        ASSERT_EQ(AfterFlush(*shared), FormatDemo(copied->Recorded())) << "the first flush";
        for (uint8_t mask : c.after) {
            const Demo before = copied->Recorded();
            shared->Record(mask);
            copied->Record(mask);
            const Demo after = copied->Recorded();
            // A run of no key held that goes on (or a read past the limit after it) leaves the run's line
            // on disk as it began: nothing new to wait for.
            const auto endsStill = [](const Demo& demo) {
                return !demo.runs.empty() && demo.runs.back().mask == 0;
            };
            if (endsStill(before) && endsStill(after) && before.runs.size() == after.runs.size()) continue;
            ASSERT_EQ(AfterFlush(*shared), FormatDemo(after)) << "a flush after a read";
        }
        EXPECT_EQ(FormatDemo(shared->Recorded()), FormatDemo(copied->Recorded()));
        EXPECT_EQ(shared->Reads(), copied->Reads());
        EXPECT_EQ(shared->Full(), copied->Full());
        ASSERT_TRUE(shared->Finish(&error)) << error;
        ASSERT_TRUE(copied->Finish(&error)) << error;
        EXPECT_EQ(OnDisk(), test::ReadFile(reference));
    }
}

// A game to start with after a read is recorded is taken as its reads, after that one.
TEST_F(DemoRecorderTest, AGameGivenAfterTheFirstReadFollowsIt) {
    std::string error;
    auto recorder = DemoRecorder::Create(path_, false, &error, 1h);
    ASSERT_TRUE(recorder) << error;
    recorder->Record(2);
    recorder->StartWith(std::make_shared<const Demo>(Demo{{{2, 3}, {0, 1}}}));
    ASSERT_TRUE(recorder->Finish(&error)) << error;
    EXPECT_EQ(OnDisk(), "KRAST-DEMO 1\n2 4\n0 1\n");
}

// A whole session written at once (continuing a long one) stops at the same limit, and a session just
// under the largest a demo may be is read back whole.
TEST_F(DemoRecorderTest, ASessionJustUnderTheLargestDemoIsReadBack) {
    Demo longSession;
    size_t bytes = kDemoHeader.size() + 1;
    const auto digits = [](uint32_t n) { return n >= 1000 ? 4u : n >= 100 ? 3u : n >= 10 ? 2u : 1u; };
    longSession.runs.reserve(kMaxDemoBytes / 6);
    for (uint32_t i = 0; bytes < kMaxDemoBytes - 64; ++i) {
        const DemoRun run{static_cast<uint8_t>(i % 2 ? 0 : 1 + i % 7), 1 + i % 5000};
        longSession.runs.push_back(run);
        bytes += digits(run.mask) + 1 + digits(run.count) + 1;  // its line: "MASK COUNT\n"
    }
    std::string error;
    auto recorder = DemoRecorder::Create(path_, false, &error, 1h);
    ASSERT_TRUE(recorder) << error;
    recorder->RecordRuns(longSession);
    EXPECT_FALSE(recorder->Full());
    for (int i = 0; i < 100; ++i) recorder->Record(static_cast<uint8_t>(i % 2 ? 16 : 32));
    EXPECT_TRUE(recorder->Full());
    ASSERT_TRUE(recorder->Finish(&error)) << error;
    EXPECT_LE(std::filesystem::file_size(path_), kMaxDemoBytes);
    EXPECT_GT(std::filesystem::file_size(path_), kMaxDemoBytes - 16);
    const auto loaded = LoadDemo(path_, &error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_GE(loaded->runs.size(), longSession.runs.size());
}

// A demo as large as a demo may be is copied whole, though the copy ends the last line the demo left without
// an end: recorded read by read (--record), as the game a recording starts with (a continued session), or
// given at once.
TEST_F(DemoRecorderTest, TheLargestDemoIsCopiedWhole) {
    std::string error;
    const std::string source = (dir_ / "largest.kdemo").string();
    std::ofstream(source, std::ios::binary) << test::LargestDemoText();
    const auto demo = LoadDemo(source, &error);
    ASSERT_TRUE(demo) << error;
    std::filesystem::remove(source);
    const auto played = std::make_shared<const Demo>(*demo);
    struct Case {
        const char* what;
        std::function<void(DemoRecorder&)> copy;
    } cases[] = {
        {"read by read",
         [&](DemoRecorder& recorder) {
             DemoCursor cursor;
             while (auto mask = cursor.Next(*demo)) recorder.Record(*mask);
         }},
        {"the game it starts with", [&](DemoRecorder& recorder) { recorder.StartWith(played); }},
        {"the reads at once", [&](DemoRecorder& recorder) { recorder.RecordRuns(*demo); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path_);
        auto recorder = DemoRecorder::Create(path_, false, &error, 1h);
        ASSERT_TRUE(recorder) << error;
        c.copy(*recorder);
        EXPECT_FALSE(recorder->Full());
        ASSERT_TRUE(recorder->Finish(&error)) << error;
        recorder.reset();
        EXPECT_EQ(std::filesystem::file_size(path_), kMaxDemoBytes + 1);
        const auto copy = LoadDemo(path_, &error);
        ASSERT_TRUE(copy) << error;
        EXPECT_EQ(DemoReads(*copy), DemoReads(*demo));
        ASSERT_EQ(copy->runs.size(), demo->runs.size());
        EXPECT_EQ(copy->runs.back().mask, demo->runs.back().mask);
    }
}

}  // namespace
}  // namespace krast
