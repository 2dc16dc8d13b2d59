// Writing an output file safely: regular files replaced whole, links followed, devices written in place,
// every failure reported with the old file intact.
#include "base/safe_file_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "base/file_names.h"
#include "tests/scratch_dir.h"
#include "tests/test_support.h"

namespace krast {
namespace {

namespace fs = std::filesystem;

class SafeFileWriteTest : public ::testing::Test {
  protected:
    std::string In(const std::string& name) const { return (dir_ / name).string(); }
    size_t Entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {})); }
    // The name of the one file a write of `name` leaves when it is killed midway (in a child process),
    // or "" when it leaves another count of files.
    std::string LeftByAWriteKilledMidway(const std::string& name) const {
        const pid_t child = ::fork();
        if (child == 0) {
            std::string error;
            WriteFileSafely(In(name), ContentInPieces([](const WritePiece& write) -> bool {
                                write("half");
                                ::_exit(0);  // killed before the rename
                            }),
                            &error);
            ::_exit(1);
        }
        int status = 0;
        if (::waitpid(child, &status, 0) != child || Entries() != 1) return "";
        return fs::directory_iterator(dir_)->path().filename().string();
    }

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

// What a killed write leaves beside a file: only its own temporary names, and only old ones, go. The
// player's own hidden files beside it are kept whatever their names (any six letters or digits after
// ".NAME." once counted as the game's), and so are the names older versions gave their temporaries.
TEST_F(SafeFileWriteTest, LeftoversOfKilledWritesAreRemovedAndNothingElse) {
    const std::string mine = ".session.kdemo.krast-Ab3dE9.part",
                      others[] = {".session.kdemo.backup",
                                  ".session.kdemo.Saved1",
                                  ".session.kdemo.Ab3dE9",
                                  ".session.kdemo.krast-backup",
                                  ".session.kdemo.part",
                                  ".session.kdemo.krast-Ab3dE.part",
                                  "session.kdemo",
                                  ".other.kdemo.krast-Ab3dE9.part",
                                  ".session.kdemo.krast-Ab3-E9.part",
                                  ".session.kdemo.krast-Ab3dE9.part2"};
    std::ofstream(In(mine)) << "a killed write";
    for (const std::string& name : others) std::ofstream(In(name)) << "keep";
    EXPECT_TRUE(IsTemporaryNameFor(mine, "session.kdemo"));
    EXPECT_EQ(RemoveLeftoverTemporaries(dir_ / "session.kdemo", std::chrono::hours(1)), 0);  // too new
    EXPECT_EQ(RemoveLeftoverTemporaries(dir_ / "session.kdemo", std::chrono::seconds(0)), 1);
    EXPECT_FALSE(fs::exists(In(mine)));
    EXPECT_EQ(Entries(), std::size(others));
}

// A write's temporary file is one that RemoveLeftoverTemporaries would know: killed midway, the write
// leaves a name of the game's own.
TEST_F(SafeFileWriteTest, AWriteKilledMidwayLeavesANameOfTheGamesOwn) {
    const std::string left = LeftByAWriteKilledMidway("session.kdemo");
    EXPECT_TRUE(IsTemporaryNameFor(left, "session.kdemo")) << left;
    EXPECT_EQ(RemoveLeftoverTemporaries(dir_ / "session.kdemo", std::chrono::seconds(0)), 1);
}

// Any name a file may have can be written, up to the longest (255 bytes): the temporary file beside it
// once added 8 bytes to its name and failed with "File name too long" from 248 bytes on. Its name is cut
// short, never inside a character, and still known as a leftover of that file.
TEST_F(SafeFileWriteTest, TheLongestNamesAreWrittenToo) {
    std::string kana;
    while (kana.size() + 3 <= 250) kana += "\u30C7";  // three bytes each
    for (const std::string& name : {std::string(248, 'a'), std::string(255, 'b'), kana + ".kdemo"}) {
        SCOPED_TRACE(name.size());
        std::string error;
        EXPECT_TRUE(WriteFileSafely(In(name), "written", &error)) << error;
        EXPECT_TRUE(WriteFileSafely(In(name), "replaced", &error)) << error;
        EXPECT_EQ(test::ReadFile(In(name)), "replaced");
        fs::remove(In(name));
        EXPECT_EQ(WriteNewFileSafely(In(name), "new", &error), NewFileResult::Written) << error;
        EXPECT_EQ(Entries(), 1u);
        fs::remove(In(name));
    }
    const std::string left = LeftByAWriteKilledMidway(kana + ".kdemo");
    EXPECT_LE(left.size(), 255u);
    EXPECT_TRUE(IsTemporaryNameFor(left, kana + ".kdemo")) << left;
}

// A name cut short never leaves half a UTF-8 character.
TEST(FileNames, CutToBytesKeepsWholeCharacters) {
    EXPECT_EQ(CutToBytes("abc", 5), "abc");
    EXPECT_EQ(CutToBytes("abc", 2), "ab");
    EXPECT_EQ(CutToBytes("a\u30C7", 3), "a");  // the kana takes three bytes
    EXPECT_EQ(CutToBytes("a\u30C7", 4), "a\u30C7");
    EXPECT_EQ(CutToBytes("\u00E9\u00E9", 3), "\u00E9");
}

}  // namespace
}  // namespace krast
