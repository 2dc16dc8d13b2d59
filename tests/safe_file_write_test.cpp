// Writing an output file safely: regular files replaced whole, links followed, devices written in place,
// every failure reported with the old file intact.
#include "base/safe_file_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/scratch_dir.h"
#include "tests/test_support.h"

namespace krast {
namespace {

namespace fs = std::filesystem;

class SafeFileWriteTest : public ::testing::Test {
  protected:
    std::string In(const std::string& name) const { return (dir_ / name).string(); }
    size_t Entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {})); }

    test::ScratchDir scratch_;
    fs::path dir_ = scratch_.Path();
};

TEST_F(SafeFileWriteTest, ReplacesARegularFileWholeAndKeepsItsPermissions) {
    const std::string path = In("out.json");
    std::ofstream(path) << "old content that is longer";
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    std::ofstream(path + ".part") << "someone else's";  // a name the writer must not take
    std::string error;
    ASSERT_TRUE(WriteFileSafely(path, "new", &error)) << error;
    EXPECT_EQ(test::ReadFile(path), "new");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(test::ReadFile(path + ".part"), "someone else's");
    EXPECT_EQ(Entries(), 2u);  // no temporary left behind
}

TEST_F(SafeFileWriteTest, ALinkIsFollowedAndStaysALink) {
    std::ofstream(In("target")) << "old";
    fs::create_symlink("target", In("link"));
    fs::create_symlink(In("link"), In("link-to-link"));
    fs::create_symlink("not-yet", In("dangling"));
    std::string error;
    ASSERT_TRUE(WriteFileSafely(In("link-to-link"), "new", &error)) << error;
    EXPECT_TRUE(fs::is_symlink(In("link")));
    EXPECT_TRUE(fs::is_symlink(In("link-to-link")));
    EXPECT_EQ(test::ReadFile(In("target")), "new");
    ASSERT_TRUE(WriteFileSafely(In("dangling"), "made", &error)) << error;
    EXPECT_TRUE(fs::is_symlink(In("dangling")));
    EXPECT_EQ(test::ReadFile(In("not-yet")), "made");
}

TEST_F(SafeFileWriteTest, DevicesAndFifosAreWrittenInPlaceNeverReplaced) {
    std::string error;
    ASSERT_TRUE(WriteFileSafely("/dev/null", "anything", &error)) << error;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    // A full device is an error with the system's reason, and stays a device.
    EXPECT_FALSE(WriteFileSafely("/dev/full", "anything", &error));
    EXPECT_EQ(error, "/dev/full: cannot write: No space left on device");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));

    const std::string fifo = In("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = test::ReadFile(fifo); });
    const bool written = WriteFileSafely(fifo, "through the pipe", &error);
    reader.join();
    EXPECT_TRUE(written) << error;
    EXPECT_EQ(received, "through the pipe");
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(SafeFileWriteTest, EveryFailureIsReportedAndLeavesWhatWasThere) {
    struct Case {
        const char* what;
        std::string path;
        std::string error;
    };
    fs::create_directories(In("a folder"));
    std::ofstream(In("a file")) << "x";
    const Case cases[] = {
        {"missing folder", In("nowhere/out.json"),
         In("nowhere/out.json") + ": cannot write: No such file or directory"},
        {"a folder in the way", In("a folder"), In("a folder") + ": cannot write: Is a directory"},
        {"a file where the folder should be", In("a file/out.json"),
         In("a file/out.json") + ": cannot write: Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(WriteFileSafely(c.path, "new", &error));
        EXPECT_EQ(error, c.error);
        std::string checkError;
        EXPECT_FALSE(CheckOutputPath(c.path, &checkError));
        EXPECT_EQ(checkError, c.error);
    }
    EXPECT_TRUE(fs::is_directory(In("a folder")));
    EXPECT_EQ(Entries(), 2u);
}

TEST_F(SafeFileWriteTest, ADiskThatFillsUpMidWriteKeepsTheOldFile) {
    const std::string path = In("out.png");
    std::ofstream(path) << "the old picture";
    const std::string large(10000, 'x');
    EXPECT_EQ(test::RunWithFileSizeLimit(4096,
                                         [&] {
                                             std::string error;
                                             return WriteFileSafely(path, large, &error);
                                         }),
              1);
    EXPECT_EQ(test::ReadFile(path), "the old picture");
    EXPECT_EQ(Entries(), 1u);
}

// Content made piece by piece is the pieces in order; a disk that fills up at a later piece stops the
// making at once and keeps the old file.
TEST_F(SafeFileWriteTest, ContentInPiecesIsWrittenInOrderOrNotAtAll) {
    const std::string path = In("session.kdemo");
    std::ofstream(path) << "the old session";
    const auto pieces = [](int count, int* made) {
        return [count, made](const WritePiece& write) {
            for (int i = 0; i < count; ++i) {
                ++*made;
                if (!write(std::to_string(i) + std::string(999, '.'))) return false;
            }
            return true;
        };
    };
    int made = 0;
    std::string error;
    ASSERT_TRUE(WriteFileSafely(path, pieces(3, &made), &error)) << error;
    EXPECT_EQ(test::ReadFile(path),
              "0" + std::string(999, '.') + "1" + std::string(999, '.') + "2" + std::string(999, '.'));
    std::ofstream(path) << "the old session";
    EXPECT_EQ(test::RunWithFileSizeLimit(
                  4096,
                  [&] {
                      int madeInChild = 0;
                      std::string childError;
                      return !WriteFileSafely(path, pieces(1000, &madeInChild), &childError) &&
                             madeInChild < 10 && childError == path + ": cannot write: File too large";
                  }),
              0)
        << "the write fails at the piece that passes the limit, with the system's reason";
    EXPECT_EQ(test::ReadFile(path), "the old session");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(SafeFileWriteTest, ANewFileIsWrittenOnlyIfTheNameIsFree) {
    const std::string path = In("new.kdemo");
    std::string error;
    EXPECT_EQ(WriteNewFileSafely(path, "first", &error), NewFileResult::Written);
    EXPECT_EQ(WriteNewFileSafely(path, "second", &error), NewFileResult::Exists);
    EXPECT_EQ(test::ReadFile(path), "first");
    EXPECT_EQ(WriteNewFileSafely(In("nowhere/x"), "x", &error), NewFileResult::Failed);
    EXPECT_EQ(error, In("nowhere/x") + ": cannot write: No such file or directory");
    EXPECT_EQ(Entries(), 1u);
}

// The program's own files (settings, session) are only ever regular files: a FIFO or a device put in
// their place is a failure at once, never a write that blocks until someone reads.
TEST_F(SafeFileWriteTest, TheProgramsOwnFilesAreNeverWrittenInPlace) {
    const std::string fifo = In("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_FALSE(WriteFileSafely(path, "anything", &error, WriteTarget::ProgramsOwn));
        EXPECT_EQ(error, path + ": cannot write: not a regular file");
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    std::string error;
    EXPECT_TRUE(WriteFileSafely(In("own"), "regular", &error, WriteTarget::ProgramsOwn)) << error;
    EXPECT_EQ(test::ReadFile(In("own")), "regular");
}

// A file its owner may not read (mode 000) is replaced by one with the usual permissions: else a session
// that could not be read once could never be read again.
TEST_F(SafeFileWriteTest, AnUnreadableFileIsNoTemplateForTheNewOnesPermissions) {
    const std::string path = In("session.kdemo");
    std::ofstream(path) << "old";
    fs::permissions(path, fs::perms::none);
    const mode_t mask = ::umask(022);
    std::string error;
    ASSERT_TRUE(WriteFileSafely(path, "new", &error)) << error;
    ::umask(mask);
    EXPECT_EQ(
        fs::status(path).permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

// Files written from several threads while folders are made: none comes out wider than the umask allows
// (a write once set the umask to 0 for a moment to read it).
TEST_F(SafeFileWriteTest, WritesFromThreadsNeverWidenWhatTheUmaskAllows) {
    const mode_t mask = ::umask(077);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 300; ++i) {
            std::string error;
            EXPECT_TRUE(WriteFileSafely(In("written"), std::to_string(i), &error)) << error;
        }
        done = true;
    });
    int folders = 0;
    while (!done || folders == 0) fs::create_directory(In("folder" + std::to_string(folders++)));
    writer.join();
    ::umask(mask);
    for (int i = 0; i < folders; ++i) {
        const auto perms = fs::status(In("folder" + std::to_string(i))).permissions();
        EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none) << i;
    }
    EXPECT_EQ(fs::status(In("written")).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
}

// What a killed write leaves beside a file: only its own temporary names, and only old ones, go.
TEST_F(SafeFileWriteTest, LeftoversOfKilledWritesAreRemovedAndNothingElse) {
    const std::string mine = ".session.kdemo.Ab3dE9",
                      others[] = {".session.kdemo.part", ".session.kdemo.Ab3dE", "session.kdemo",
                                  ".other.kdemo.Ab3dE9", ".session.kdemo.Ab3-E9"};
    std::ofstream(In(mine)) << "a killed write";
    for (const std::string& name : others) std::ofstream(In(name)) << "keep";
    EXPECT_TRUE(IsTemporaryNameFor(mine, "session.kdemo"));
    EXPECT_EQ(RemoveLeftoverTemporaries(dir_ / "session.kdemo", std::chrono::hours(1)), 0);  // too new
    EXPECT_EQ(RemoveLeftoverTemporaries(dir_ / "session.kdemo", std::chrono::seconds(0)), 1);
    EXPECT_FALSE(fs::exists(In(mine)));
    EXPECT_EQ(Entries(), std::size(others));
}

}  // namespace
}  // namespace krast
