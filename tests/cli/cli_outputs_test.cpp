// What the program's outputs do to what is already there: a device or a FIFO is written in place and
// never replaced, a link's target is replaced and the link kept, a failed write is exit status 1 with
// the reason and leaves the old file as it was; a recording is kept when the window cannot open.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <fstream>
#include <future>

#include "demo/demo_file.h"
#include "demo/key_mask_runs.h"
#include "refusal.h"

namespace krast::test {
namespace {

namespace fs = std::filesystem;

bool IsCharacterDevice(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

// One output of a headless replay of a fixture demo, and how to tell its content.
struct Output {
    const char* name;
    std::vector<std::string> Args(const std::string& target) const {
        std::vector<std::string> args = {"--headless", "--play", FixturePath("demos/play-5.kdemo"), name,
                                         target};
        if (std::string(name) == "--record") args.push_back("--force");
        return args;
    }
    bool Valid(const std::string& content) const {
        const std::string option = name;
        if (option == "--screenshot")
            return content.rfind("\x89PNG\r\n\x1a\n", 0) == 0 && content.size() > 1000;
        if (option == "--record") {
            std::string error;
            const auto demo = ParseDemo(content, &error);
            return demo && DemoReads(*demo) == 20000;
        }
        return content.find("\"keyReads\":20000") != std::string::npos && content.back() == '\n';
    }
};

const Output kOutputs[] = {{"--dump-state"}, {"--screenshot"}, {"--record"}};

// A target of each kind, for every output.
TEST(CliOutputs, DevicesAreWrittenInPlaceAndTheirErrorsReported) {
    for (const Output& output : kOutputs) {
        SCOPED_TRACE(output.name);
        ScratchDir dir;
        auto result = RunKrast(output.Args("/dev/full"), dir);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "krast: /dev/full: cannot write: No space left on device\n");
        EXPECT_TRUE(IsCharacterDevice("/dev/full"));

        result = RunKrast(output.Args("/dev/null"), dir);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(IsCharacterDevice("/dev/null"));

        if (::geteuid() != 0) continue;  // devices of its own only as root
        ASSERT_EQ(::mknod((dir / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
        ASSERT_EQ(::mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        const auto before = dir.Entries();
        result = RunKrast(output.Args("full"), dir);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "krast: full: cannot write: No space left on device\n");
        result = RunKrast(output.Args("null"), dir);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(IsCharacterDevice(dir / "full"));
        EXPECT_TRUE(IsCharacterDevice(dir / "null"));
        EXPECT_EQ(dir.Entries(), before) << "no file beside the devices";
    }
}

TEST(CliOutputs, ALinkIsFollowedAndKept) {
    for (const Output& output : kOutputs) {
        SCOPED_TRACE(output.name);
        ScratchDir dir;
        fs::create_directory(dir / "real");
        WriteText(dir / "real/old", "old content\n");
        fs::create_symlink("real/old", dir / "link");
        fs::create_symlink("real/new", dir / "dangling");
        for (const char* link : {"link", "dangling"}) {
            const auto result = RunKrast(output.Args(link), dir);
            EXPECT_EQ(result.status, 0) << link << ": " << result.err;
            EXPECT_TRUE(fs::is_symlink(dir / link)) << link;
        }
        EXPECT_TRUE(output.Valid(ReadFile(dir / "real/old")));
        EXPECT_TRUE(output.Valid(ReadFile(dir / "real/new")));
        EXPECT_EQ(dir.Entries(), (std::set<std::string>{"dangling", "link", "real"}));
    }
}

TEST(CliOutputs, AFifoGetsTheWholeOutputOnce) {
    for (const Output& output : kOutputs) {
        SCOPED_TRACE(output.name);
        ScratchDir dir;
        ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
        auto reader = std::async(std::launch::async, [&] { return ReadFile(dir / "fifo"); });
        const auto result = RunKrast(output.Args("fifo"), dir);
        EXPECT_EQ(result.status, 0) << result.err;
        ASSERT_EQ(reader.wait_for(std::chrono::seconds(60)), std::future_status::ready);
        EXPECT_TRUE(output.Valid(reader.get()));
        EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    }
}

// Any legal name is written, up to the longest (255 bytes), new or replaced: the temporary file beside
// it once added 8 bytes and every name of 248 bytes or more failed ("File name too long").
TEST(CliOutputs, TheLongestNamesAreWritten) {
    for (const Output& output : kOutputs) {
        SCOPED_TRACE(output.name);
        ScratchDir dir;
        for (const size_t length : {248u, 255u}) {
            const std::string name(length, 'n');
            for (const char* round : {"new", "replaced"}) {
                const auto result = RunKrast(output.Args(name), dir);
                EXPECT_EQ(result.status, 0) << length << ", " << round << ": " << result.err;
                EXPECT_TRUE(output.Valid(ReadFile(dir / name))) << length << ", " << round;
            }
            EXPECT_EQ(dir.Entries(), (std::set<std::string>{name})) << "no temporary file left behind";
            fs::remove(dir / name);
        }
    }
}

// A disk that fills up in the middle of the write (files may not grow past 4 KiB): once the old PNG
// was replaced by its first 4,096 bytes and the run said nothing.
TEST(CliOutputs, AWriteThatFailsLeavesTheOldFileAndSaysWhy) {
    Launch smallFiles;
    smallFiles.wrapper = {"prlimit", "--fsize=4096", "--"};
    std::signal(SIGXFSZ, SIG_IGN);  // inherited: the write fails with EFBIG instead of killing it
    for (const Output& output : kOutputs) {
        SCOPED_TRACE(output.name);
        ScratchDir dir;
        WriteText(dir / "out", "old content\n");
        const auto before = dir.Entries();
        const auto result = RunKrast(output.Args("out"), dir, smallFiles);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "krast: out: cannot write: File too large\n");
        EXPECT_EQ(ReadFile(dir / "out"), "old content\n");
        EXPECT_EQ(dir.Entries(), before) << "no temporary file left behind";
    }
}

// The window cannot open: nothing of the recording to keep, so the file it was to replace stays.
TEST(CliOutputs, AForcedRecordingKeepsTheOldFileWhenTheWindowCannotOpen) {
    ScratchDir dir;
    const std::string demo = ReadFile(FixturePath("demos/play-5.kdemo"));
    WriteText(dir / "p.kdemo", demo);
    Launch noDisplay;
    noDisplay.unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    auto result = RunKrast({"--record", "p.kdemo", "--force"}, dir, noDisplay);
    EXPECT_EQ(result.status, 1);
    // Libraries under SDL may say something of their own first (XDG_RUNTIME_DIR); ours is the last line.
    EXPECT_TRUE(
        result.err.ends_with("\nkrast: cannot open a window: neither DISPLAY nor WAYLAND_DISPLAY is set\n") ||
        result.err == "krast: cannot open a window: neither DISPLAY nor WAYLAND_DISPLAY is set\n")
        << result.err;
    EXPECT_EQ(ReadFile(dir / "p.kdemo"), demo);

    // A display that is named but cannot be reached: what SDL says, on one line.
    Launch badDisplay;
    badDisplay.unsetEnv = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "DISPLAY"};
    badDisplay.setEnv = {"DISPLAY=:97"};
    result = RunKrast({"--record", "p.kdemo", "--force"}, dir, badDisplay);
    EXPECT_EQ(result.status, 1);
    const std::string lastLine = result.err.substr(result.err.rfind('\n', result.err.size() - 2) + 1);
    EXPECT_EQ(lastLine.rfind("krast: cannot open a window on display :97 (", 0), 0u) << result.err;
    EXPECT_EQ(result.err.find("is DISPLAY set"), std::string::npos) << result.err;
    EXPECT_EQ(ReadFile(dir / "p.kdemo"), demo);
}

TEST(CliOutputs, ADemoIsReadFromStandardInput) {
    ScratchDir dir;
    Launch fromFixture;
    fromFixture.stdinPath = FixturePath("demos/play-5.kdemo");
    const auto result = RunKrast({"--headless", "--play", "-", "--dump-state", "out.json"}, dir, fromFixture);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir / "out.json")),
              nlohmann::json::parse(ReadFile(FixturePath("demos/play-5.state.json"))));
}

}  // namespace
}  // namespace krast::test

namespace krast::test {
namespace {

// --stop-at N replays the first N reads of a demo: the state, the picture and a copy are those of the demo
// cut at that read, wherever it is cut; past the end is refused before anything is written.
TEST(CliStopAt, GivesWhatTheDemoCutThereGives) {
    ScratchDir dir;
    const std::string guided = FixturePath("demos/guided-6.kdemo");
    std::string error;
    const auto demo = LoadDemo(guided, &error);
    ASSERT_TRUE(demo) << error;
    for (uint64_t reads : {0, 1, 2500, 22222, 47000, 60000}) {
        SCOPED_TRACE(reads);
        const Demo prefix = DemoPrefix(*demo, reads);
        KeyMaskRuns cut;  // as a recording writes it: equal neighbours in one line
        for (const krast::DemoRun& run : prefix.runs) cut.AddRun(run.mask, run.count);
        WriteText(dir / "cut.kdemo", FormatDemo(prefix));
        const auto stopped = RunKrast({"--headless", "--play", guided, "--stop-at", std::to_string(reads),
                                       "--dump-state", dir / "stopped.json", "--screenshot",
                                       dir / "stopped.png", "--record", dir / "copy.kdemo", "--force"},
                                      dir);
        ASSERT_EQ(stopped.status, 0) << stopped.err;
        const auto whole = RunKrast({"--headless", "--play", dir / "cut.kdemo", "--dump-state",
                                     dir / "cut.json", "--screenshot", dir / "cut.png"},
                                    dir);
        ASSERT_EQ(whole.status, 0) << whole.err;
        EXPECT_EQ(ReadFile(dir / "stopped.json"), ReadFile(dir / "cut.json"));
        EXPECT_EQ(ReadFile(dir / "stopped.png"), ReadFile(dir / "cut.png"));
        // The same reads, after the notes of where they come from.
        const auto copy = ParseDemo(ReadFile(dir / "copy.kdemo"), &error);
        ASSERT_TRUE(copy) << error;
        EXPECT_EQ(FormatDemo(*copy), FormatDemo(cut.Runs()));
        EXPECT_EQ(copy->notes.back(),
                  "# a copy of guided-6.kdemo, its first " + std::to_string(reads) + " key reads");
    }
    ExpectRefused(dir, {"--headless", "--play", guided, "--stop-at", "60001", "--record", dir / "new.kdemo"},
                  "--stop-at 60001: past the end of " + guided + ", which holds 60000 key reads");
}

// --at N past the demo's end is refused as --stop-at is, before a window opens or anything is written.
TEST(CliAt, PastTheEndIsRefusedBeforeAWindowOpens) {
    ScratchDir dir;
    const std::string guided = FixturePath("demos/guided-6.kdemo");
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--play", guided, "--at", "60001"},
                                                 std::vector<std::string>{guided, "--at", "60001"}})
        ExpectRefused(dir, args, "--at 60001: past the end of " + guided + ", which holds 60000 key reads");
}

}  // namespace
}  // namespace krast::test
