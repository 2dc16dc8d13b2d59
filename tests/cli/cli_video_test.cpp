// A video of a demo from the program, read back by FFmpeg's own tools: one frame for each tick, as long as
// the ticks, its last picture the replay's, its sound there; what does not fit is refused with nothing
// written.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "refusal.h"

namespace krast::test {
namespace {

// Each test makes a WebM with the real program in a scratch folder, then measures it with ffprobe
// and ffmpeg against what separate headless runs of the same demo say. The expected frame count
// comes from state dumps, the expected last picture from a screenshot, so the checks rest on a
// replay to the same read ending in the same state. File names without a folder work because every
// process runs in the scratch folder. The refusal cases need no video and use a short demo
// instead.
const std::string kPlay = FixturePath("demos/play-5.kdemo");

// Reuses RunKrast for another executable by naming it in launch.program, so the tools get the same
// folder and the same capture of status, output and errors.
ProcessResult Ffmpeg(const std::string& tool, const std::vector<std::string>& args, const ScratchDir& dir) {
    Launch launch;
    launch.program = tool;
    return RunKrast(args, dir, launch);
}

// Plays the demo to the given read and takes waitFrames from the dump as the tick count. Each call
// overwrites ticks.json and reads it back before returning, so one test may call this repeatedly
// in one folder.
uint64_t TicksAt(uint64_t reads, const ScratchDir& dir) {
    const auto dumped = RunKrast(
        {"--headless", "--play", kPlay, "--stop-at", std::to_string(reads), "--dump-state", "ticks.json"},
        dir);
    // EXPECT, as ASSERT cannot be used in a function that returns a value; the parse still runs
    // after a failure.
    EXPECT_EQ(dumped.status, 0) << dumped.err;
    return nlohmann::json::parse(ReadFile(dir / "ticks.json"))["waitFrames"].get<uint64_t>();
}

// Without -count_frames there would be no nb_read_frames: it makes ffprobe decode the streams and
// count, instead of relying on the container's header.
nlohmann::json Probe(const std::string& video, const ScratchDir& dir) {
    const auto probed = Ffmpeg(
        "ffprobe",
        {"-v", "error", "-count_frames", "-show_entries",
         "format=duration:stream=codec_type,codec_name,width,height,nb_read_frames", "-of", "json", video},
        dir);
    EXPECT_EQ(probed.status, 0) << probed.err;
    return nlohmann::json::parse(probed.out);
}

TEST(CliVideo, AFrameEachTickAsLongAsTheTicksEndingOnTheReplaysPicture) {
    ScratchDir dir;
    const auto made =
        RunKrast({"--headless", "--play", kPlay, "--stop-at", "2000", "--video", "v.webm"}, dir);
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.err, "");
    const uint64_t ticks = TicksAt(2000, dir);
    const nlohmann::json probe = Probe("v.webm", dir);
    // Checked before any indexing, as operator[] on a const json array does not check its bounds.
    ASSERT_EQ(probe["streams"].size(), 2u) << probe;
    // The order of the streams in the file is not assumed. Both references point into probe, which
    // must outlive them.
    const nlohmann::json& video =
        probe["streams"][0]["codec_type"] == "video" ? probe["streams"][0] : probe["streams"][1];
    const nlohmann::json& sound =
        probe["streams"][0]["codec_type"] == "video" ? probe["streams"][1] : probe["streams"][0];
    EXPECT_EQ(video["codec_name"], "vp9");
    EXPECT_EQ(video["width"], 1280);
    EXPECT_EQ(video["height"], 800);
    // ffprobe writes this count as a JSON string, so it is parsed before the comparison.
    EXPECT_EQ(std::stoull(video["nb_read_frames"].get<std::string>()), ticks);
    EXPECT_EQ(sound["codec_name"], "opus");
    // The last Opus frame is filled to 20 ms, and the muxer keeps milliseconds.
    const double duration = std::stod(probe["format"]["duration"].get<std::string>());
    // A tick lasts 55 ms. For example, 101 ticks are 5.555 s, which Opus fills to 278 frames of 20
    // ms, or 5.56 s; the tolerance of 30 ms covers that and the rounding.
    EXPECT_NEAR(duration, static_cast<double>(ticks) * 0.055, 0.03);

    // The last frame, against the replay's own picture at four times its size.
    ASSERT_EQ(
        RunKrast({"--headless", "--play", kPlay, "--stop-at", "2000", "--screenshot", "end.png"}, dir).status,
        0);
    // Seeks to 0.2 s before the end, which leaves the last few frames; -update 1 writes each over
    // the same file, so last.png ends as the final one.
    ASSERT_EQ(Ffmpeg("ffmpeg",
                     {"-v", "error", "-sseof", "-0.2", "-i", "v.webm", "-update", "1", "-y", "last.png"}, dir)
                  .status,
              0);
    // psnr needs two pictures of one size. Nearest-neighbour scaling turns each pixel into a plain
    // 4x4 block, adding no blur of its own. The result is logged at info level, hence -v info.
    const auto compared = Ffmpeg("ffmpeg",
                                 {"-v", "info", "-i", "last.png", "-i", "end.png", "-lavfi",
                                  "[1]scale=iw*4:ih*4:flags=neighbor[big];[0][big]psnr", "-f", "null", "-"},
                                 dir);
    ASSERT_EQ(compared.status, 0) << compared.err;
    std::smatch psnr;
    ASSERT_TRUE(std::regex_search(compared.err, psnr, std::regex(R"(average:([0-9.]+|inf))")))
        << compared.err;
    // Identical pictures give "inf". VP9 is lossy here, so 35 dB is enough: a mean squared error
    // of about 20.6, or some 4.5 levels of 255.
    EXPECT_TRUE(psnr[1] == "inf" || std::stod(psnr[1]) > 35.0) << "PSNR " << psnr[1];

    // The sound is heard: the title's start sound and the game's are in it.
    const auto loud =
        Ffmpeg("ffmpeg", {"-v", "info", "-i", "v.webm", "-af", "volumedetect", "-f", "null", "-"}, dir);
    ASSERT_EQ(loud.status, 0) << loud.err;
    std::smatch peak;
    ASSERT_TRUE(std::regex_search(loud.err, peak, std::regex(R"(max_volume: (-?[0-9.]+) dB)"))) << loud.err;
    // 0 dB is full scale, so the peak must exceed a tenth of full amplitude; a silent track would
    // fall far below.
    EXPECT_GT(std::stod(peak[1]), -20.0);
}

// The frames expected are the difference of two tick counts, so ticks spent before read 1000 must
// not appear in the video.
TEST(CliVideo, FromAReadOnHoldsTheTicksAfterIt) {
    ScratchDir dir;
    const auto made = RunKrast({"--headless", "--play", kPlay, "--stop-at", "1800", "--from", "1000",
                                "--video-scale", "1", "--video", "v.webm"},
                               dir);
    ASSERT_EQ(made.status, 0) << made.err;
    const nlohmann::json probe = Probe("v.webm", dir);
    const nlohmann::json& video =
        probe["streams"][0]["codec_type"] == "video" ? probe["streams"][0] : probe["streams"][1];
    // At scale 1 the picture keeps its own width; the 1280 of the test above is four times this.
    EXPECT_EQ(video["width"], 320);
    EXPECT_EQ(std::stoull(video["nb_read_frames"].get<std::string>()),
              TicksAt(1800, dir) - TicksAt(1000, dir));
}

// Its cases run in a folder with d.kdemo.
class CliVideoRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(CliVideoRefusal, SaysWhyAndWritesNothing) {
    ScratchDir dir;
    WriteText(dir / "d.kdemo", kShortDemo);
    ExpectRefused(dir, GetParam().args, GetParam().reason);
}

// The limits are tested at their edges: the demo holds 8 reads, so --from 8 leaves nothing, and
// scale 9 is one above the range. --from 5 would fit the demo but not --stop-at 3, so the stop is
// what the message names. "./d.kdemo" shows that files are compared, not spellings.
INSTANTIATE_TEST_SUITE_P(
    Cli, CliVideoRefusal,
    testing::Values(Refusal{"InTheWindow",
                            {"--play", "d.kdemo", "--video", "v.webm"},
                            "--video requires --headless (see krast --help)"},
                    Refusal{"WithoutADemo",
                            {"--headless", "--fuzz-reads", "10", "--video", "v.webm"},
                            "--video requires --play (see krast --help)"},
                    Refusal{"WithARecording",
                            {"--headless", "--play", "d.kdemo", "--video", "v.webm", "--record", "r.kdemo"},
                            "--record excludes --video (see krast --help)"},
                    Refusal{"FromWithoutAVideo",
                            {"--headless", "--play", "d.kdemo", "--from", "2"},
                            "--from requires --video (see krast --help)"},
                    Refusal{"FromAtTheEnd",
                            {"--headless", "--play", "d.kdemo", "--from", "8", "--video", "v.webm"},
                            "--from 8: the video would be empty: d.kdemo holds 8 key reads"},
                    Refusal{"FromAfterTheStop",
                            {"--headless", "--play", "d.kdemo", "--stop-at", "3", "--from", "5", "--video",
                             "v.webm"},
                            "--from 5: the video would be empty: --stop-at is 3"},
                    Refusal{"ScaleTooLarge",
                            {"--headless", "--play", "d.kdemo", "--video", "v.webm", "--video-scale", "9"},
                            "--video-scale: Value 9 not in range 1 to 8 (see krast --help)"},
                    Refusal{"OverTheDemo",
                            {"--headless", "--play", "d.kdemo", "--video", "./d.kdemo"},
                            "--play and --video name the same file: ./d.kdemo"},
                    Refusal{"ToStandardOutput",
                            {"--headless", "--play", "d.kdemo", "--video", "-"},
                            "--video: \"-\" is not standard output here; name a file (see krast --help)"}),
    RefusalName);

// The demo is valid and the options agree, so the failure comes from the target itself, with
// status 1. The last check shows that /dev/null is still a device and no regular file was put in
// its place.
TEST(CliVideo, ADeviceIsNotReplacedByAVideo) {
    ScratchDir dir;
    const auto result =
        RunKrast({"--headless", "--play", kPlay, "--stop-at", "50", "--video", "/dev/null"}, dir);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "krast: /dev/null: cannot write a video here: not a regular file\n");
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

}  // namespace
}  // namespace krast::test
