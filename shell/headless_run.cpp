// The headless run: a demo (or game-like random input) played as fast as possible, then the outputs.
#include "shell/headless_run.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "demo/demo_recording_host.h"
#include "demo/replay_host.h"
#include "game/game.h"
#include "game/game_thread.h"
#include "game/state_dump.h"
#include "screen/png_file.h"
#include "shell/fuzz_host.h"
#include "shell/silent_host.h"
#include "shell/stderr_line.h"

namespace krast {

namespace {

int Fail(int status, const std::string& error) {
    SayOnStderr(error);
    return status;
}

void PrintFuzzReport(const FuzzReport& report, uint32_t seed) {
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

}  // namespace

int RunHeadless(const LaunchOptions& options) {
    std::string error;
    NoKeysHost silence;
    std::optional<ReplayHost> demoHost;
    std::optional<FuzzHost> fuzzHost;
    if (options.fuzzReads) {
        fuzzHost.emplace(*options.fuzzReads, options.fuzzSeed);
    } else {
        auto demo = LoadDemo(options.playPath, &error);
        if (!demo) return Fail(2, error);
        const uint64_t reads = DemoReads(*demo);
        if (options.stopAt && *options.stopAt > reads) {
            return Fail(2, "--stop-at " + std::to_string(*options.stopAt) + ": past the end of " +
                               options.playPath + ", which holds " + std::to_string(reads) + " key reads");
        }
        // Nobody sees the frames: the quick replay draws only what the end shows.
        demoHost.emplace(silence, DemoPlan{std::make_shared<const Demo>(std::move(*demo)), UINT64_MAX,
                                           AfterDemo::EndGame, options.stopAt.value_or(reads)});
    }
    Platform& source = fuzzHost ? static_cast<Platform&>(*fuzzHost) : *demoHost;

    std::unique_ptr<DemoRecorder> recorder;
    std::optional<RecordingHost> recordingHost;
    if (!options.recordPath.empty()) {
        recorder = DemoRecorder::Create(options.recordPath, options.force, &error);
        if (!recorder) return Fail(2, error);
        recordingHost.emplace(source, *recorder);
    }

    Game game(recordingHost ? static_cast<Platform&>(*recordingHost) : source, GamePictures());
    if (options.language) game.screen.messageLanguage = *options.language;
    if (fuzzHost) fuzzHost->Watch(game.state);
    try {
        GameThread(game);
    } catch (const GameStopped&) {
    }

    if (recorder && !recorder->Finish(&error)) return Fail(1, error);
    if (!options.dumpStatePath.empty() &&
        !WriteStateDump(game.state, game.log, options.dumpStatePath, &error)) {
        return Fail(1, error);
    }
    if (!options.screenshotPath.empty() && !WritePng(game.screen.Buffer(), options.screenshotPath, &error)) {
        return Fail(1, error);
    }
    if (fuzzHost) PrintFuzzReport(fuzzHost->Report(), options.fuzzSeed);
    return 0;
}

}  // namespace krast
