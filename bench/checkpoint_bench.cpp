// Checkpoints: their size, the time to take one, and a replay to the end of a long demo (2,000,000 reads of
// game-like input) from the store's last checkpoint beside the straight replay from the first read; with
// the store's count and memory for that demo within a 64 MiB budget.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "demo/checkpoint.h"
#include "demo/key_mask_runs.h"
#include "demo/replay_host.h"
#include "game/game.h"
#include "game/game_thread.h"
#include "shell/fuzz_host.h"
#include "shell/silent_host.h"

namespace krast {
namespace {

constexpr uint64_t kSpacing = 100000;
constexpr size_t kBudget = size_t{64} << 20;

// The fuzzer's game-like player, its reads kept as a demo.
struct KeptKeys : FuzzHost {
    using FuzzHost::FuzzHost;
    uint8_t ReadKeys(bool polling) override {
        const uint8_t mask = FuzzHost::ReadKeys(polling);
        runs.Add(mask);
        return mask;
    }
    KeyMaskRuns runs;
};

std::shared_ptr<const Demo> LongDemo() {
    static const std::shared_ptr<const Demo> demo = [] {
        KeptKeys keys(2000000, 2026);
        Game game(keys, GamePictures());
        keys.Watch(game.state);
        try {
            GameThread(game);
        } catch (const GameStopped&) {
        }
        return std::make_shared<const Demo>(keys.runs.Runs());
    }();
    return demo;
}

// The long demo's checkpoints, taken as a replay of it to its end keeps them.
const CheckpointStore& LongDemoStore() {
    static const std::unique_ptr<CheckpointStore> store = [] {
        auto kept = std::make_unique<CheckpointStore>(kSpacing, kBudget);
        NoKeysHost silence;
        ReplayHost host(silence, DemoPlan{LongDemo(), UINT64_MAX, AfterDemo::EndGame});
        Game game(host, GamePictures());
        kept->Follow(&host);
        game.entryWatcher = kept.get();
        try {
            GameThread(game);
        } catch (const GameStopped&) {
        }
        kept->Follow(nullptr);
        return kept;
    }();
    return *store;
}

// A replay to the demo's last read: from its first (argument 0) or from the last checkpoint before (1).
void BM_ReplayToTheEnd(benchmark::State& state) {
    const std::shared_ptr<const Demo> demo = LongDemo();
    const uint64_t end = DemoReads(*demo);
    const CheckpointStore& store = LongDemoStore();
    const Checkpoint* from = state.range(0) == 1 ? store.Before(end) : nullptr;
    for (auto _ : state) {
        NoKeysHost silence;
        ReplayHost host(silence, DemoPlan{demo, UINT64_MAX, AfterDemo::EndGame});
        Game game(host, GamePictures());
        try {
            if (from && StartFromCheckpoint(game, host, *from, store.History()))
                GameThreadFrom(game, from->point);
            GameThread(game);
        } catch (const GameStopped&) {
        }
        benchmark::DoNotOptimize(game.log.keyReads);
    }
    state.counters["reads"] = static_cast<double>(end - (from ? from->keyReads : 0));
    state.counters["checkpoints"] = static_cast<double>(store.Count());
    state.counters["spacing"] = static_cast<double>(store.Spacing());
    state.counters["store_MiB"] = static_cast<double>(store.Bytes()) / (1 << 20);
    state.counters["checkpoint_bytes"] = static_cast<double>(CheckpointStore::kCheckpointBytes);
}
BENCHMARK(BM_ReplayToTheEnd)->ArgName("fromCheckpoint")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Taking one checkpoint: a copy of the state and the screen.
void BM_TakeCheckpoint(benchmark::State& state) {
    NoKeysHost silence;
    ReplayHost host(silence, DemoPlan{LongDemo(), 0, AfterDemo::EndGame});
    Game game(host, GamePictures());
    for (auto _ : state) benchmark::DoNotOptimize(TakeCheckpoint(game, EntryPoint::TurnTop, host));
}
BENCHMARK(BM_TakeCheckpoint);

}  // namespace
}  // namespace krast
