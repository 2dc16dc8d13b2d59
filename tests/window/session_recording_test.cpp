// The session to continue as a file of the program's own: one running program keeps it, leftovers of
// killed writes go, a FIFO in its place never blocks, and it never grows past what the game reads back.
#include "shell/window/files/session_recording.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/scratch_dir.h"
#include "tests/test_support.h"

namespace krast {
namespace {

namespace fs = std::filesystem;

class SessionRecordingTest : public testing::Test {
  protected:
    SessionRecording Session(size_t maxBytes = kMaxDemoBytes) {
        return SessionRecording(
            path_, [this](const std::string& line) { reports_.push_back(line); }, maxBytes);
    }
    // A game started: the session file is written from here on.
    static void PlayIn(SessionRecording& session, int reads) {
        for (int i = 0; i < reads; ++i) session.Record(static_cast<uint8_t>(i % 3), true);
    }

    test::ScratchDir scratch_;
    fs::path folder_ = scratch_.Path();
    fs::path path_ = folder_ / "session.kdemo";
    std::vector<std::string> reports_;
};

TEST_F(SessionRecordingTest, ASecondProgramKeepsNothingAndTouchesNothing) {
    std::ofstream(path_) << "KRAST-DEMO 1\n0 7\n";
    SessionRecording first = Session();
    ASSERT_TRUE(first.Claim());
    SessionRecording second = Session();
    // Both sessions live in one process, so the claim has to tell holders apart within it; a lock
    // owned by the process as a whole would let the second in.
    EXPECT_FALSE(second.Claim());
    EXPECT_TRUE(second.KeptElsewhere());
    PlayIn(second, 10);
    std::string error;
    // Keeping nothing because another holds the session counts as success, not as an error.
    EXPECT_TRUE(second.Finish(&error)) << error;
    EXPECT_FALSE(second.Writing());
    EXPECT_EQ(test::ReadFile(path_.string()), "KRAST-DEMO 1\n0 7\n");
    PlayIn(first, 2);
    EXPECT_TRUE(first.Finish(&error)) << error;
    EXPECT_EQ(test::ReadFile(path_.string()), "KRAST-DEMO 1\n0 1\n1 1\n");
}

// A lock that cannot be taken (a folder or a FIFO in its place) is no lock of this program's: two
// windows beside such a lock both kept the session, and the last to quit replaced the other's game.
TEST_F(SessionRecordingTest, ALockThatCannotBeTakenKeepsNothingAndSaysSo) {
    const fs::path lock = path_.string() + ".lock";
    for (const char* kind : {"folder", "fifo"}) {
        SCOPED_TRACE(kind);
        fs::remove_all(lock);
        fs::remove(path_);
        reports_.clear();
        if (std::string(kind) == "folder") {
            fs::create_directory(lock);
        } else {
            ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
        }
        SessionRecording session = Session();
        EXPECT_FALSE(session.Claim());
        EXPECT_TRUE(session.LockFailed());
        EXPECT_FALSE(session.KeptElsewhere());
        PlayIn(session, 10);
        std::string error;
        EXPECT_TRUE(session.Finish(&error)) << error;
        EXPECT_FALSE(fs::exists(path_)) << "a session written without the lock";
        ASSERT_EQ(reports_.size(), 1u);
        EXPECT_EQ(reports_[0].rfind(lock.string() + ": cannot take the session's lock: ", 0), 0u)
            << reports_[0];
        EXPECT_NE(reports_[0].find("this game is not kept to continue"), std::string::npos) << reports_[0];
    }
}

TEST_F(SessionRecordingTest, TheHolderRemovesWhatKilledWritesLeft) {
    const fs::path leftover = folder_ / ".session.kdemo.krast-x1Y2z3.part";
    std::ofstream(leftover) << "half a session";
    // Another file's leftover, the player's own copies (once taken for leftovers), an older version's.
    const char* kept[] = {".settings.toml.krast-x1Y2z3.part", ".session.kdemo.backup",
                          ".session.kdemo.Saved1", ".session.kdemo.x1Y2z3"};
    for (const char* name : kept) std::ofstream(folder_ / name) << "not the session's";
    SessionRecording session = Session();
    ASSERT_TRUE(session.Claim());
    EXPECT_FALSE(fs::exists(leftover));
    for (const char* name : kept) EXPECT_TRUE(fs::exists(folder_ / name)) << name;
}

TEST_F(SessionRecordingTest, AFifoInThePlaceOfTheSessionIsSaidOnceAndNeverOpened) {
    // Opening a FIFO for writing normally blocks until someone reads it, and nobody does here, so
    // a session that opened it could hang the test.
    ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
    SessionRecording session = Session();
    ASSERT_TRUE(session.Claim());
    PlayIn(session, 10);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_NE(reports_[0].find("not a regular file; this game cannot be continued later"), std::string::npos)
        << reports_[0];
    // Starts non-empty to show that Finish() clears it.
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

// A kill while a line was being added leaves it cut short (no line end): the next program to hold the session
// leaves that line out, says so, and keeps every line before it; a whole file, or one held elsewhere, is
// left as it is.
TEST_F(SessionRecordingTest, ALineCutShortByAKillIsMendedAndSaid) {
    struct Case {
        const char* what;
        std::string text, mended;
        bool said;
    } cases[] = {
        {"a count cut", "KRAST-DEMO 1\n0 5\n16 1", "KRAST-DEMO 1\n0 5\n", true},
        {"a mask alone", "KRAST-DEMO 1\n0 5\n16 2\n4", "KRAST-DEMO 1\n0 5\n16 2\n", true},
        {"zeros of a crash", std::string("KRAST-DEMO 1\n0 5\n") + std::string(3, '\0'), "KRAST-DEMO 1\n0 5\n",
         true},
        {"whole", "KRAST-DEMO 1\n0 5\n16 1\n", "KRAST-DEMO 1\n0 5\n16 1\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reports_.clear();
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << c.text;
        {
            SessionRecording session = Session();
            ASSERT_TRUE(session.Claim());
            SessionRecording second = Session();  // another program's look: it changes nothing
            EXPECT_FALSE(second.Claim());
        }
        EXPECT_EQ(test::ReadFile(path_.string()), c.mended);
        ASSERT_EQ(reports_.size(), c.said ? 1u : 0u);
        if (c.said) {
            EXPECT_NE(reports_[0].find("cut short"), std::string::npos) << reports_[0];
        }
        std::string problem;
        EXPECT_TRUE(LoadSession(path_, &problem)) << problem;
    }
}

}  // namespace
}  // namespace krast
