// The lock one running program holds on its session: a second taker is told, and the lock goes with its
// holder.
#include "base/file_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tests/scratch_dir.h"

namespace krast {
namespace {

namespace fs = std::filesystem;

class FileLockTest : public testing::Test {
  protected:
    test::ScratchDir scratch_;
    fs::path dir_ = scratch_.Path();
};

TEST_F(FileLockTest, OneHolderAtATimeAndTheLockGoesWithIt) {
    const std::string path = (dir_ / "session.kdemo.lock").string();
    FileLock::Outcome outcome;
    auto first = FileLock::TryTake(path, &outcome);
    ASSERT_TRUE(first);
    EXPECT_EQ(outcome, FileLock::Outcome::Taken);
    // Another program (a child process) cannot take it while it is held.
    const pid_t child = ::fork();
    if (child == 0) {
        FileLock::Outcome there;
        auto second = FileLock::TryTake(path, &there);
        ::_exit(!second && there == FileLock::Outcome::HeldElsewhere ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    first.reset();
    auto again = FileLock::TryTake(path, &outcome);
    EXPECT_TRUE(again);
    EXPECT_EQ(outcome, FileLock::Outcome::Taken);
}

TEST_F(FileLockTest, WhatCannotHoldALockIsAFailureNotAWait) {
    const fs::path fifo = dir_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<fs::path, std::string> cases[] = {
        {fifo, "not a regular file"},
        {dir_ / "missing" / "x.lock", "No such file or directory"},
        {dir_, "Is a directory"}};
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        FileLock::Outcome outcome;
        std::string why;
        EXPECT_FALSE(FileLock::TryTake(path.string(), &outcome, &why));
        EXPECT_EQ(outcome, FileLock::Outcome::Failed);
        EXPECT_EQ(why, reason);
    }
}

}  // namespace
}  // namespace krast
