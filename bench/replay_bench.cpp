// Headless replay speed, in key reads per second: the 60,000-read reference demo and a recorded
// 100,000-read game-like run (aim: the latter in under a second).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "demo/demo_file.h"
#include "demo/demo_recording_host.h"
#include "game/game.h"
#include "game/game_thread.h"
#include "shell/fuzz_host.h"
#include "shell/headless_host.h"

namespace krast {
namespace {

// Plays `demo` headless to its end; returns the reads taken.
uint64_t Replay(const Demo& demo) {
    HeadlessHost host(demo);
    Game game(host, GamePictures());
    try {
        GameThread(game);
    } catch (const GameStopped&) {
    }
    return game.log.keyReads;
}

Demo GameLikeDemo(uint64_t reads) {
    const std::string path = (std::filesystem::temp_directory_path() / "krast-replay-bench.kdemo").string();
    std::string error;
    auto recorder = DemoRecorder::Create(path, true, &error, std::chrono::hours(1));
    if (!recorder) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    FuzzHost input(reads, 2026);
    RecordingHost host(input, *recorder);
    Game game(host, GamePictures());
    input.Watch(game.state);
    try {
        GameThread(game);
    } catch (const GameStopped&) {
    }
    Demo demo = recorder->Recorded();
    recorder.reset();
    std::filesystem::remove(path);
    return demo;
}

void RunReplay(benchmark::State& state, const Demo& demo) {
    uint64_t reads = 0;
    for (auto _ : state) reads += Replay(demo);
    state.SetItemsProcessed(static_cast<int64_t>(reads));
    state.counters["reads"] = static_cast<double>(DemoReads(demo));
}

void BM_ReplayReferenceDemo(benchmark::State& state) {
    std::string error;
    static const auto demo = LoadDemo(std::string(KRAST_FIXTURES_DIR) + "/demos/guided-6.kdemo", &error);
    if (!demo) {
        state.SkipWithError(error.c_str());
        return;
    }
    RunReplay(state, *demo);
}

void BM_ReplayGameLike100k(benchmark::State& state) {
    static const Demo demo = GameLikeDemo(100000);
    RunReplay(state, demo);
}

BENCHMARK(BM_ReplayReferenceDemo)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReplayGameLike100k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace krast
