// How long the floor generator takes to build one floor, for each floor number.
#include <benchmark/benchmark.h>

#include "game/floor_generator.h"
#include "game/new_game.h"

namespace {

void BM_GenerateFloor(benchmark::State& state) {
    krast::GameState s;
    krast::SetNewGameValues(s);
    const int floor = static_cast<int>(state.range(0));
    for (auto _ : state) {
        s.floorNo = static_cast<int16_t>(floor);
        krast::GenerateFloor(s);
        benchmark::DoNotOptimize(s.objectMap);
    }
}
BENCHMARK(BM_GenerateFloor)->DenseRange(1, 16)->Unit(benchmark::kMicrosecond);

}  // namespace
