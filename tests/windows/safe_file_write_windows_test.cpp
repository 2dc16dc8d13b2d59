// Writing an output file safely on Windows: an existing file replaced whole (which rename does not
// do there), a new name claimed only when free, folders and missing folders refused with the old
// state intact, devices written in place. Runs under Wine in the Windows build.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "base/safe_file_write.h"
#include "tests/scratch_dir.h"

namespace krast {
namespace {

namespace fs = std::filesystem;

// The fixture gives each test an empty folder, in which the tests write, check and resolve output
// paths and then look at what is left. Reading back in binary compares line ends exactly as
// written, and counting the folder's entries reveals a temporary file that stayed behind. Refusals
// are judged by their message, which starts with the path as the caller gave it, and by the old
// content still being there.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SafeFileWriteWindowsTest : public ::testing::Test {
  protected:
    std::string In(const std::string& name) const { return (dir_ / name).string(); }
    size_t Entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {})); }

    krast::test::ScratchDir scratch_;
    fs::path dir_ = scratch_.Path();
};

TEST_F(SafeFileWriteWindowsTest, ReplacesAnExistingFileWholeAgainAndAgain) {
    const std::string path = In("out.json");
    // The stream is a temporary, closed at the end of this statement, so the test itself does not
    // hold the file open. The old text is longer than each new one, so a tail left over from it
    // would show.
    std::ofstream(path, std::ios::binary) << "old content that is longer";
    std::string error;
    for (const char* content : {"new", "newer\r\n", ""}) {
        ASSERT_TRUE(WriteFileSafely(path, content, &error)) << error;
        EXPECT_EQ(ReadFile(path), content);
    }
    EXPECT_EQ(Entries(), 1u) << "no temporary file left behind";
}

TEST_F(SafeFileWriteWindowsTest, AFileHeldOpenForAMomentIsReplacedOnceItIsFree) {
    // A virus scanner or the search indexer opens new files without letting them be replaced.
    const std::string path = In("recording.kdemo");
    std::ofstream(path, std::ios::binary) << "old";
    // Sharing for reading but not for deletion means Windows refuses to replace the file until
    // this handle is closed.
    const HANDLE reader =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    // The handle closes about 60 ms later, while the write may already be running, so a write that
    // gave up at the first refusal would fail here.
    std::thread release([reader] {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        CloseHandle(reader);
    });
    std::string error;
    const bool written = WriteFileSafely(path, "new", &error);
    release.join();
    EXPECT_TRUE(written) << error;
    EXPECT_EQ(ReadFile(path), "new");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(SafeFileWriteWindowsTest, AFileThatCannotBeReplacedKeepsItsContent) {
    const std::string path = In("kept.json");
    std::ofstream(path, std::ios::binary) << "old";
    // The same kind of handle as above, but held until the call has returned: the write has to
    // give up in the end and report it.
    const HANDLE holder =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    std::string error;
    EXPECT_FALSE(WriteFileSafely(path, "new", &error));
    CloseHandle(holder);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the system's own wording open.
    EXPECT_EQ(error.rfind(path + ": cannot write: ", 0), 0u) << error;
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(SafeFileWriteWindowsTest, AReadOnlyFileIsRefusedByTheCheckAndKept) {
    const std::string path = In("read-only.json");
    std::ofstream(path, std::ios::binary) << "old";
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    std::string checkError, error;
    EXPECT_FALSE(CheckOutputPath(path, &checkError));
    EXPECT_FALSE(WriteFileSafely(path, "new", &error));
    EXPECT_EQ(checkError.rfind(path + ": cannot write: ", 0), 0u) << checkError;
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(Entries(), 1u);
    // Without the attribute the same path passes, which shows that it alone caused the refusal.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(CheckOutputPath(path, &checkError)) << checkError;
    EXPECT_TRUE(CheckOutputPath(In("new.json"), &checkError)) << checkError;
    EXPECT_EQ(Entries(), 1u) << "the check leaves nothing behind";
}

TEST_F(SafeFileWriteWindowsTest, ANewFileTakesOnlyAFreeName) {
    std::string error;
    EXPECT_EQ(WriteNewFileSafely(In("new.kdemo"), "header\n", &error), NewFileResult::Written) << error;
    EXPECT_EQ(ReadFile(In("new.kdemo")), "header\n");
    // A taken name is reported as Exists, apart from Failed, so a caller can tell that another
    // name may work.
    EXPECT_EQ(WriteNewFileSafely(In("new.kdemo"), "other\n", &error), NewFileResult::Exists);
    EXPECT_EQ(ReadFile(In("new.kdemo")), "header\n");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(SafeFileWriteWindowsTest, FoldersAndMissingFoldersAreRefusedWithTheirReason) {
    fs::create_directory(In("folder"));
    struct Case {
        std::string path;
        std::string reason;
        // A folder already occupies its name, so a new file there finds it taken; with the parent
        // folder missing there is no name to claim, which is a failure.
        NewFileResult asNewFile;
    };
    for (const Case& c : {Case{In("folder"), "it is a folder", NewFileResult::Exists},
                          Case{In("missing\\out.json"), "", NewFileResult::Failed}}) {
        std::string error;
        EXPECT_FALSE(WriteFileSafely(c.path, "x", &error)) << c.path;
        // For the missing folder the reason is empty, so only the path and the fixed words are
        // compared.
        EXPECT_EQ(error.rfind(c.path + ": cannot write: " + c.reason, 0), 0u) << error;
        std::string checkError;
        EXPECT_FALSE(CheckOutputPath(c.path, &checkError)) << c.path;
        // The check must give the very message the write gives, so that checking early tells the
        // user the same thing.
        EXPECT_EQ(checkError, error);
        error.clear();
        EXPECT_EQ(WriteNewFileSafely(c.path, "x", &error), c.asNewFile) << c.path;
    }
    EXPECT_TRUE(fs::is_directory(In("folder")));
    EXPECT_TRUE(fs::is_empty(In("folder")));
    // The one entry is the folder made above: the missing one was not created on the way.
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(SafeFileWriteWindowsTest, TheNullDeviceIsWrittenInPlace) {
    std::string error;
    EXPECT_TRUE(CheckOutputPath("NUL", &error)) << error;
    EXPECT_TRUE(WriteFileSafely("NUL", "nothing", &error)) << error;
    EXPECT_EQ(ResolveOutputPath("NUL"), "NUL");
    // It is there already, as /dev/null is elsewhere (a recording took the move's "Bad device type").
    EXPECT_EQ(WriteNewFileSafely("NUL", "nothing", &error), NewFileResult::Exists) << error;
    EXPECT_EQ(Entries(), 0u);
}

// "x.kdemo:ads" is an alternate data stream of x.kdemo, which no folder shows: a recording there once
// exited 0 with nothing the player could find. A drive is no stream part.
TEST_F(SafeFileWriteWindowsTest, ANameWithAStreamPartIsRefusedAsAnOutput) {
    for (const std::string name : {"x.kdemo:ads", "out.json:$DATA", "x.kdemo::$DATA"}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(CheckOutputPath(In(name), &error));
        EXPECT_EQ(error, In(name) + ": cannot write: a name with a stream part (\":\")");
    }
    std::string error;
    EXPECT_TRUE(CheckOutputPath(In("plain.kdemo"), &error)) << error;
    EXPECT_TRUE(CheckOutputPath("\\\\?\\" + In("plain.kdemo"), &error)) << error;
    EXPECT_EQ(Entries(), 0u);
}

// A reserved device name is a device in every folder, whatever its extension ("aux.json" was the AUX
// port, written with exit status 0): never an output. NUL alone stays the null device.
TEST_F(SafeFileWriteWindowsTest, ReservedDeviceNamesAreRefusedAsOutputs) {
    // The names vary in letter case, extension and port number, and one has a space before its
    // dot; each must still be recognised inside an ordinary folder.
    for (const std::string name :
         {"aux.json", "CON", "prn.txt", "com1", "LPT9.png", "nul.json", "Aux .json"}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(CheckOutputPath(In(name), &error));
        EXPECT_EQ(error, In(name) + ": cannot write: a reserved device name");
    }
    std::string error;
    // Near misses: a reserved word that only begins a longer name, and com10, whose number has two
    // digits. NUL is passed bare, because inside the folder it would be a different path.
    for (const std::string name : {"auxiliary.json", "com10.json", "console.txt", "NUL"}) {
        EXPECT_TRUE(CheckOutputPath(name == "NUL" ? name : In(name), &error)) << name << ": " << error;
    }
}

// The program's own files are never written in place: a device there is a failure, not a write.
TEST_F(SafeFileWriteWindowsTest, TheProgramsOwnFilesAreNeverADevice) {
    std::string error;
    // The same write to NUL succeeds with the default target; only the last argument turns it into
    // a refusal.
    EXPECT_FALSE(WriteFileSafely("NUL", "nothing", &error, WriteTarget::ProgramsOwn));
    EXPECT_EQ(error, "NUL: cannot write: not a regular file");
}

TEST_F(SafeFileWriteWindowsTest, TheOutputPathIsTheFileItselfInFull) {
    std::ofstream(In("out.json")) << "x";
    // An existing file is compared by identity, since its resolved path may be spelled
    // differently. A file not there yet has no identity to compare, so its path is expected back
    // unchanged.
    EXPECT_TRUE(fs::equivalent(ResolveOutputPath(In("out.json")), In("out.json")));
    EXPECT_EQ(ResolveOutputPath(In("not-yet.json")), In("not-yet.json"));
}

}  // namespace
}  // namespace krast
