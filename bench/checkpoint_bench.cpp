// Checkpoints: their size, the time to take one, and a replay to the end of a long demo (2,000,000 reads of
// game-like input) from the store's last checkpoint beside the straight replay from the first read; with
// the store's count and memory for that demo with the window's spacing and budget.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "demo/checkpoint.h"
#include "demo/replay_host.h"
#include "game/game.h"
#include "game/game_thread.h"
#include "shell/fuzz_host.h"
#include "shell/silent_host.h"

namespace krast {
namespace {

std::shared_ptr<const Demo> LongDemo() {
    static const auto demo = std::make_shared<const Demo>(GameLikeDemo(2000000, 2026));
    return demo;
}

// The checkpoints of `demo` a replay of it to its end keeps, with the window's spacing and budget.
std::unique_ptr<CheckpointStore> StoreOf(const std::shared_ptr<const Demo>& demo) {
    auto kept = std::make_unique<CheckpointStore>(kCheckpointSpacing, kCheckpointBudget);
    NoKeysHost silence;
    ReplayHost host(silence, DemoPlan{demo, UINT64_MAX, AfterDemo::EndGame});
    Game game(host, GamePictures());
    kept->Follow(&host);
    game.entryWatcher = kept.get();
    try {
        GameThread(game);
    } catch (const GameStopped&) {
    }
    kept->Follow(nullptr);
    return kept;
}

const CheckpointStore& LongDemoStore() {
    static const std::unique_ptr<CheckpointStore> store = StoreOf(LongDemo());
    return *store;
}

void StoreCounters(benchmark::State& state, const CheckpointStore& store) {
    state.counters["checkpoints"] = static_cast<double>(store.Count());
    state.counters["spacing"] = static_cast<double>(store.Spacing());
    state.counters["store_MiB"] = static_cast<double>(store.Bytes()) / (1 << 20);
    state.counters["checkpoint_bytes"] = static_cast<double>(CheckpointStore::kCheckpointBytes);
    // Beside the budget: the log the checkpoints' entries are taken from, as long as the game's own.
    const RunLog& history = store.History();
    state.counters["history_MiB"] = static_cast<double>(history.sounds.size() * sizeof(SoundCall) +
                                                        history.messages.size() * sizeof(MessageRole)) /
                                    (1 << 20);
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
    StoreCounters(state, store);
}
BENCHMARK(BM_ReplayToTheEnd)->ArgName("fromCheckpoint")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The store of a session of about 64 MiB, the largest a session may be: 100 million reads of game-like
// play, replayed to the end while the store keeps its checkpoints.
void BM_StoreOfTheLargestSession(benchmark::State& state) {
    static const auto demo = std::make_shared<const Demo>(GameLikeDemo(100000000, 64));
    std::unique_ptr<CheckpointStore> store;
    for (auto _ : state) store = StoreOf(demo);
    state.counters["reads"] = static_cast<double>(DemoReads(*demo));
    state.counters["session_MiB"] = static_cast<double>(FormatDemo(*demo).size()) / (1 << 20);
    StoreCounters(state, *store);
}
BENCHMARK(BM_StoreOfTheLargestSession)->Unit(benchmark::kMillisecond)->Iterations(1);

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
