// The session to continue as a file of the program's own: one running program keeps it, leftovers of
// killed writes go, a FIFO in its place never blocks, and it never grows past what the game reads back.
#include "shell/window/files/session_recording.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/test_support.h"

namespace krast {
namespace {

namespace fs = std::filesystem;

class SessionRecordingTest : public testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("krast-session-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    SessionRecording Session(size_t maxBytes = kMaxDemoBytes) {
        return SessionRecording(
            path_, [this](const std::string& line) { reports_.push_back(line); }, maxBytes);
    }
    // A game started: the session file is written from here on.
    static void PlayIn(SessionRecording& session, int reads) {
        for (int i = 0; i < reads; ++i) session.Record(static_cast<uint8_t>(i % 3), true);
    }

    fs::path folder_;
    fs::path path_ =
        fs::temp_directory_path() / ("krast-session-" + std::to_string(::getpid())) / "session.kdemo";
    std::vector<std::string> reports_;
};

TEST_F(SessionRecordingTest, ASecondProgramKeepsNothingAndTouchesNothing) {
    std::ofstream(path_) << "KRAST-DEMO 1\n0 7\n";
    SessionRecording first = Session();
    ASSERT_TRUE(first.Claim());
    SessionRecording second = Session();
    EXPECT_FALSE(second.Claim());
    EXPECT_TRUE(second.KeptElsewhere());
    PlayIn(second, 10);
    std::string error;
    EXPECT_TRUE(second.Finish(&error)) << error;
    EXPECT_FALSE(second.Writing());
    EXPECT_EQ(test::ReadFile(path_.string()), "KRAST-DEMO 1\n0 7\n");
    PlayIn(first, 2);
    EXPECT_TRUE(first.Finish(&error)) << error;
    EXPECT_EQ(test::ReadFile(path_.string()), "KRAST-DEMO 1\n0 1\n1 1\n");
}

TEST_F(SessionRecordingTest, TheHolderRemovesWhatKilledWritesLeft) {
    const fs::path leftover = folder_ / ".session.kdemo.x1Y2z3", kept = folder_ / ".settings.toml.x1Y2z3";
    std::ofstream(leftover) << "half a session";
    std::ofstream(kept) << "not the session's";
    SessionRecording session = Session();
    ASSERT_TRUE(session.Claim());
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(kept));
}

TEST_F(SessionRecordingTest, AFifoInThePlaceOfTheSessionIsSaidOnceAndNeverOpened) {
    ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
    SessionRecording session = Session();
    ASSERT_TRUE(session.Claim());
    PlayIn(session, 10);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_NE(reports_[0].find("not a regular file; this game cannot be continued later"), std::string::npos)
        << reports_[0];
    std::string error = "unset";
    EXPECT_FALSE(session.Finish(&error));  // the program's exit status says it
    EXPECT_EQ(error, "");                  // said once already
    EXPECT_TRUE(fs::is_fifo(path_));
}

TEST_F(SessionRecordingTest, ASessionAtItsLimitKeepsWhatItHoldsAndSaysSoOnce) {
    SessionRecording session = Session(40);
    ASSERT_TRUE(session.Claim());
    PlayIn(session, 100);
    std::string error;
    ASSERT_TRUE(session.Finish(&error)) << error;
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_NE(reports_[0].find("cannot be continued later"), std::string::npos) << reports_[0];
    EXPECT_LE(fs::file_size(path_), 41u);  // the end of its last line not counted
    EXPECT_TRUE(LoadDemo(path_.string(), &error)) << error;
}

}  // namespace
}  // namespace krast
