// Replay speed, in key reads per second (aim: 2 million or more), of a goal-seeking game (the 60,000-read
// guided reference demo, and the 22,286-read winning game) and of 2,000,000 reads of game-like input: the
// quick replay that the headless run and continuing use (nothing drawn that is not seen), beside a replay
// that draws every frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "demo/demo_file.h"
#include "demo/demo_recording_host.h"
#include "demo/replay_host.h"
#include "game/game.h"
#include "game/game_thread.h"
#include "shell/fuzz_host.h"
#include "shell/headless_host.h"
#include "shell/silent_host.h"

namespace krast {
namespace {

// Plays `demo` headless to its end, quickly or drawing every frame; returns the reads taken.
uint64_t Replay(const std::shared_ptr<const Demo>& demo, bool quick) {
    NoKeysHost silence;
    std::optional<ReplayHost> quickHost;
    std::optional<HeadlessHost> fullHost;
    if (quick) {
        quickHost.emplace(silence, DemoPlan{demo, UINT64_MAX, AfterDemo::EndGame});
    } else {
        fullHost.emplace(*demo);
    }
    Game game(quick ? static_cast<Platform&>(*quickHost) : *fullHost, GamePictures());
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

std::shared_ptr<const Demo> Fixture(const std::string& path) {
    std::string error;
    auto demo = LoadDemo(path, &error);
    if (!demo) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    return std::make_shared<const Demo>(std::move(*demo));
}

void RunReplay(benchmark::State& state, const std::shared_ptr<const Demo>& demo, bool quick) {
    uint64_t reads = 0;
    for (auto _ : state) reads += Replay(demo, quick);
    state.SetItemsProcessed(static_cast<int64_t>(reads));
    state.counters["reads"] = static_cast<double>(DemoReads(*demo));
}

void BM_GuidedGame(benchmark::State& state) {
    static const auto demo = Fixture(std::string(KRAST_FIXTURES_DIR) + "/demos/guided-6.kdemo");
    RunReplay(state, demo, state.range(0) == 1);
}

void BM_WinningGame(benchmark::State& state) {
    static const auto demo = Fixture(std::string(KRAST_SOURCE_DIR) + "/tests/ending/ending.kdemo");
    RunReplay(state, demo, state.range(0) == 1);
}

void BM_GameLike2M(benchmark::State& state) {
    static const auto demo = std::make_shared<const Demo>(GameLikeDemo(2000000));
    RunReplay(state, demo, state.range(0) == 1);
}

// A seek on the timeline: a new game replayed quickly to the demo's last read, whose picture is then shown
// (the target: any read of a 200,000-read demo in under 100 ms).
void RunSeekToTheEnd(benchmark::State& state, const std::shared_ptr<const Demo>& demo) {
    const uint64_t reads = DemoReads(*demo);
    for (auto _ : state) {
        NoKeysHost silence;
        ReplayHost host(silence, DemoPlan{demo, reads - 1, AfterDemo::EndGame});
        Game game(host, GamePictures());
        try {
            GameThread(game);
        } catch (const GameStopped&) {
        }
        benchmark::DoNotOptimize(game.log.keyReads);
    }
    state.counters["reads"] = static_cast<double>(reads);
}

void BM_SeekToTheEnd(benchmark::State& state) {
    static const auto gameLike = std::make_shared<const Demo>(GameLikeDemo(200000));
    static const auto guided = Fixture(std::string(KRAST_FIXTURES_DIR) + "/demos/guided-6.kdemo");
    RunSeekToTheEnd(state, state.range(0) == 0 ? gameLike : guided);
}

// Argument 0: 200,000 reads of game-like input; 1: the 60,000-read guided game.
BENCHMARK(BM_SeekToTheEnd)
    ->ArgName("demo")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Argument 1: the quick replay; 0: every frame drawn.
BENCHMARK(BM_GuidedGame)
    ->ArgName("quick")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WinningGame)
    ->ArgName("quick")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_GameLike2M)
    ->ArgName("quick")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace krast
