// The headless run: a demo (or game-like random input) played as fast as possible, then the outputs.
#include "shell/headless_run.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "base/safe_file_write.h"
#include "base/system.h"
#include "demo/demo_recording_host.h"
#include "demo/replay_host.h"
#include "demo/run_report.h"
#include "demo/run_verdict.h"
#include "game/game.h"
#include "game/game_thread.h"
#include "game/state_dump.h"
#include "screen/png_file.h"
#include "shell/demo_notes.h"
#include "shell/fuzz_host.h"
#include "shell/silent_host.h"
#include "shell/stderr_line.h"
#include "shell/video/video_run.h"
#include "speech/speaking_host.h"
#include "speech/speech_log.h"

namespace krast {

namespace {

// Plays a demo or generated input through the game without a window, then writes the outputs asked
// for. RunHeadless picks the source of keys, wraps it in optional hosts for the report, speech log
// and recording, and gives the outermost to the Game. The hosts must be linked to the game before
// GameThread starts, and the outputs follow once it has ended. Failures while setting up return 2,
// failures while writing return 1, and a finished run returns 0.
int Fail(int status, const std::string& error) {
    SayOnStderr(error);
    return status;
}

void PrintFuzzReport(const FuzzReport& report, uint32_t seed) {
    // uint64_t is a different type from system to system; the cast makes it match %llu on each.
    auto count = [](uint64_t n) { return static_cast<unsigned long long>(n); };
    std::printf("seed %u\nreads %llu\ngames %llu\ngame overs %llu\nendings %llu\ndeepest floor %d\n", seed,
                count(report.reads), count(report.gamesStarted), count(report.gameOvers),
                count(report.endings), report.deepestFloor);
    std::printf("games by deepest floor");
    for (int floor = 1; floor <= 16; ++floor) {
        if (report.gamesByDeepestFloor[floor] > 0)
            std::printf(" %d:%llu", floor, count(report.gamesByDeepestFloor[floor]));
    }
    std::printf("\n");
}

// A report named "-" is text on standard output, one named *.txt text in that file, any other JSON.
bool WriteReport(const RunReport& report, const std::string& path, std::string* error) {
    // The name "-" that stands for standard input when reading means standard output here.
    if (path == kStandardInput) {
        const std::string text = ReportText(report);
        // fwrite may only fill the buffer, so a write error can first show at the flush.
        if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
            return true;
        *error = "standard output: cannot write the report";
        return false;
    }
    // The length test comes first: for a shorter name, size() - 4 would wrap round and compare
    // would throw.
    const bool asText = path.size() >= 4 && path.compare(path.size() - 4, 4, ".txt") == 0;
    return WriteFileSafely(path, asText ? ReportText(report) : ReportJson(report).dump(2) + "\n", error);
}

}  // namespace

int RunHeadless(const LaunchOptions& options) {
    std::string error;
    // Declared before demoHost, which is given it, so it is destroyed after it.
    NoKeysHost silence;
    std::optional<ReplayHost> demoHost;
    std::optional<FuzzHost> fuzzHost;
    std::vector<std::string> notes;
    if (options.fuzzReads) {
        fuzzHost.emplace(*options.fuzzReads, options.fuzzSeed);
    } else {
        auto demo = LoadDemo(options.playPath, &error);
        if (!demo) return Fail(2, error);
        // Taken now because the demo is moved away below, while the verdict needs its notes at the
        // end.
        notes = demo->notes;
        const uint64_t reads = DemoReads(*demo);
        // Stopping exactly at the last read is allowed; only a number beyond it is refused.
        if (options.stopAt && *options.stopAt > reads) {
            return Fail(2, "--stop-at " + std::to_string(*options.stopAt) + ": past the end of " +
                               options.playPath + ", which holds " + std::to_string(reads) + " key reads");
        }
        // The video runs from --from up to the stop, or to the demo's end without one. With a stop
        // at 100, --from 100 is refused and 99 still leaves one read.
        if (!options.videoPath.empty() && options.videoFrom >= options.stopAt.value_or(reads)) {
            return Fail(2, "--from " + std::to_string(options.videoFrom) + ": the video would be empty: " +
                               (options.stopAt
                                    ? "--stop-at is " + std::to_string(*options.stopAt)
                                    : options.playPath + " holds " + std::to_string(reads) + " key reads"));
        }
        // A video run takes over completely; none of the hosts or outputs below apply to it.
        if (!options.videoPath.empty())
            return RunVideo(options, std::make_shared<const Demo>(std::move(*demo)));
        // Nobody sees the frames: the quick replay draws only what the end shows.
        demoHost.emplace(silence, DemoPlan{std::make_shared<const Demo>(std::move(*demo)), UINT64_MAX,
                                           AfterDemo::EndGame, options.stopAt.value_or(reads)});
    }
    // Exactly one of the two hosts was filled above. From here each optional host wraps the one
    // before it, and an absent one is skipped by passing the inner reference on.
    Platform& played = fuzzHost ? static_cast<Platform&>(*fuzzHost) : *demoHost;
    // Only looks: a report or a verdict changes nothing the game reads.
    std::optional<ReportingHost> reportingHost;
    // The verdict is made from the report, so --verify needs this host even when no report file is
    // asked for.
    if (!options.reportPath.empty() || options.verify) reportingHost.emplace(played);
    Platform& source = reportingHost ? static_cast<Platform&>(*reportingHost) : played;

    // Only looks too: what would be spoken, as the window speaks it for the same reads.
    std::unique_ptr<SpeechLog> speechLog;
    std::optional<SpeakingHost> speakingHost;
    if (!options.speechLogPath.empty()) {
        speechLog = SpeechLog::Open(options.speechLogPath, &error);
        if (!speechLog) return Fail(2, error);
        // The log is captured by reference; it is declared before speakingHost and therefore
        // outlives it.
        speakingHost.emplace(source, [&speechLog](const std::vector<std::string>& texts, bool) {
            for (const std::string& text : texts) speechLog->Write(text);
        });
    }
    Platform& spoken = speakingHost ? static_cast<Platform&>(*speakingHost) : source;

    std::unique_ptr<DemoRecorder> recorder;
    std::optional<RecordingHost> recordingHost;
    if (!options.recordPath.empty()) {
        // Created before the game is played, so a recording that cannot be made ends the run
        // early.
        recorder = DemoRecorder::Create(options.recordPath, options.force, &error);
        if (!recorder) return Fail(2, error);
        std::vector<std::string> madeOf = {WrittenByNote("headless")};
        if (fuzzHost) {
            madeOf.push_back("game-like input, seed " + std::to_string(options.fuzzSeed));
        } else {
            // The file's name alone: a demo shared says nothing of the folders it was made in.
            const std::string name = options.playPath == kStandardInput
                                         ? "standard input"
                                         : std::filesystem::path(options.playPath).filename().string();
            madeOf.push_back(
                "a copy of " + name +
                (options.stopAt ? ", its first " + std::to_string(*options.stopAt) + " key reads" : ""));
        }
        recorder->AddNotes(madeOf);
        recordingHost.emplace(spoken, *recorder);
    }

    // The game sees only the outermost host: recording if present, then speaking, reporting and
    // the key source.
    Game game(recordingHost ? static_cast<Platform&>(*recordingHost) : spoken, GamePictures());
    if (options.language) game.screen.messageLanguage = *options.language;
    // The hosts had to exist before the game, so they get to know it only now; the fuzz host reads
    // this state from its first key read on.
    if (fuzzHost) fuzzHost->Watch(game.state);
    if (reportingHost) reportingHost->Follow(game);
    if (speakingHost) speakingHost->Follow(game);
    try {
        GameThread(game);
    } catch (const GameStopped&) {
    }

    // The outputs are written in turn and the first failure returns, so those after it are not
    // made.
    if (recorder && !recorder->Finish(&error)) return Fail(1, error);
    if (speechLog && !speechLog->Finish(&error)) return Fail(1, error);
    if (!options.dumpStatePath.empty() &&
        !WriteStateDump(game.state, game.log, options.dumpStatePath, &error)) {
        return Fail(1, error);
    }
    if (!options.screenshotPath.empty() && !WritePng(game.screen.Buffer(), options.screenshotPath, &error)) {
        return Fail(1, error);
    }
    if (reportingHost) {
        // Finished once, so the report file and the verdict describe the same result.
        const RunReport report = reportingHost->Finish();
        if (!options.reportPath.empty() && !WriteReport(report, options.reportPath, &error))
            return Fail(1, error);
        if (options.verify) {
            const std::string block = RunVerdict(std::string("krast ") + KRAST_VERSION, report, notes, game);
            StandardOutputAsBytes();  // the same bytes on every system
            std::fwrite(block.data(), 1, block.size(), stdout);
        }
    }
    // Reached only when every output before it succeeded.
    if (fuzzHost) PrintFuzzReport(fuzzHost->Report(), options.fuzzSeed);
    return 0;
}

}  // namespace krast
