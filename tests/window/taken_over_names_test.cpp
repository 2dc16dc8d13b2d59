// The names a demo taken over is recorded to: beside the watched one, then in the session's folder, each
// a legal file name whatever the watched demo is called.
#include "shell/window/files/taken_over_names.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "base/file_names.h"
#include "base/safe_file_write.h"

namespace krast {
namespace {

namespace fs = std::filesystem;

TEST(TakenOverNames, BesideTheDemoThenInTheOtherFolderNumbered) {
    const auto names = TakenOverDemoNames("/demos/run.kdemo", 1234, "/state/krast");
    ASSERT_EQ(names.size(), 2u * 99);
    EXPECT_EQ(names[0], fs::path("/demos/run-from-1234.kdemo"));
    EXPECT_EQ(names[1], fs::path("/demos/run-from-1234-2.kdemo"));
    EXPECT_EQ(names[98], fs::path("/demos/run-from-1234-99.kdemo"));
    EXPECT_EQ(names[99], fs::path("/state/krast/run-from-1234.kdemo"));
    EXPECT_EQ(names.back(), fs::path("/state/krast/run-from-1234-99.kdemo"));
    EXPECT_EQ(TakenOverDemoNames("run.kdemo", 5, "").size(), 99u) << "no other folder";
    EXPECT_EQ(TakenOverDemoNames("run.kdemo", 5, "")[0], fs::path("run-from-5.kdemo"));
}

// A demo read from the standard input once gave "./--from-N.kdemo", which every command takes for an
// option.
TEST(TakenOverNames, TheStandardInputsDemoHasANameNoCommandTakesForAnOption) {
    const auto names = TakenOverDemoNames("-", 7, "/state/krast");
    EXPECT_EQ(names[0], fs::path("stdin-from-7.kdemo"));
    EXPECT_EQ(names[1], fs::path("stdin-from-7-2.kdemo"));
    EXPECT_EQ(names[99], fs::path("/state/krast/stdin-from-7.kdemo"));
}

// A demo named with about 235 bytes or more was never recorded when taken over ("File name too long"):
// the stem is cut short, never inside a character, so that every name fits, up to the largest number
// of reads.
TEST(TakenOverNames, EveryNameFitsTheLongestFileName) {
    std::string kana;
    while (kana.size() + 3 <= 249) kana += "\u30C7";
    for (const std::string& stem : {std::string(249, 'd'), kana, std::string(200, 'e')}) {
        SCOPED_TRACE(stem.size());
        for (const uint64_t reads : {uint64_t{0}, uint64_t{123456}, UINT64_MAX}) {
            for (const fs::path& name : TakenOverDemoNames("/demos/" + stem + ".kdemo", reads, "/state")) {
                const std::string leaf = name.filename().string();
                EXPECT_LE(leaf.size(), kLongestFileName) << leaf;
                EXPECT_EQ(leaf.rfind(stem.substr(0, 3), 0), 0u) << leaf;
                EXPECT_EQ(CutToBytes(leaf, leaf.size()), leaf);
            }
        }
    }
    // A short stem is kept whole.
    EXPECT_EQ(TakenOverDemoNames(std::string(200, 'e') + ".kdemo", 1, "")[0].string(),
              std::string(200, 'e') + "-from-1.kdemo");
    // And the longest is written: its temporary file fits too.
    const fs::path folder = fs::temp_directory_path() / ("krast-taken-over-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path longest =
        TakenOverDemoNames(folder / (std::string(250, 'x') + ".kdemo"), UINT64_MAX, "")[98];
    std::string error;
    EXPECT_EQ(WriteNewFileSafely(longest.string(), "KRAST-DEMO 1\n", &error), NewFileResult::Written)
        << error;
    EXPECT_EQ(longest.filename().string().size(), kLongestFileName);
    fs::remove_all(folder);
}

TEST(TakenOverNames, NoFreeNameSaysWhichNamesAreTakenAndWhatToDo) {
    const auto names = TakenOverDemoNames("/demos/run.kdemo", 9, "/state/krast");
    EXPECT_EQ(
        NoFreeTakenOverName(names),
        "every name from /demos/run-from-9.kdemo to /state/krast/run-from-9-99.kdemo is taken; move some "
        "of those demos elsewhere to take over again");
}

}  // namespace
}  // namespace krast
