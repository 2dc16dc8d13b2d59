// How long one full play-screen redraw takes in the back buffer: 81 view cells, four status lines,
// eight counters and the minimap, as the game draws it after every move.
#include <benchmark/benchmark.h>

#include "game/floor_generator.h"
#include "game/game.h"
#include "game/new_game.h"
#include "game/play_screen.h"
#include "screen/kana_message.h"
#include "screen/primitives.h"
#include "screen/text_console.h"
#include "shell/silent_host.h"

namespace {

// A host that never waits and never has a key down.
class IdleHost : public krast::SilentHost {
  public:
    uint8_t ReadKeys(bool) override { return 0; }
};

void BM_DrawPlayScreen(benchmark::State& state) {
    IdleHost host;
    krast::Game game(host, krast::GamePictures());
    krast::SetNewGameValues(game.state);
    game.state.floorNo = 3;
    krast::GenerateFloor(game.state);
    krast::DrawFloorFrame(game);
    for (auto _ : state) {
        krast::DrawPlayScreenPicture(game);
        benchmark::DoNotOptimize(game.screen.Buffer().Pixels().data());
    }
}
BENCHMARK(BM_DrawPlayScreen)->Unit(benchmark::kMicrosecond);

// The same amount of drawing done with the primitives alone: 81 tiles, four 40-character lines and
// eight two-character counters.
void BM_DrawTilesAndText(benchmark::State& state) {
    krast::Screen screen;
    screen.pictures = &krast::GamePictures();
    for (auto _ : state) {
        for (int cell = 0; cell < 81; ++cell) {
            krast::DrawTile(screen, static_cast<int16_t>(cell % 29), static_cast<int16_t>(8 + cell % 9 * 16),
                            static_cast<int16_t>(8 + cell / 9 * 16));
        }
        for (int16_t row = 20; row < 24; ++row) {
            krast::SetTextPos(screen, 1, row);
            krast::PrintText(screen, "FLOOR 16  LIFE  120/ 120  FOOD  100/ 100");
        }
        for (int16_t item = 0; item < 8; ++item) {
            krast::SetTextPos(screen, static_cast<int16_t>(16 + item * 3), 23);
            krast::PrintText(screen, "99");
        }
        benchmark::DoNotOptimize(screen.Buffer().Pixels().data());
    }
}
BENCHMARK(BM_DrawTilesAndText)->Unit(benchmark::kMicrosecond);

void BM_DrawKanaMessage(benchmark::State& state) {
    krast::Screen screen;
    screen.pictures = &krast::GamePictures();
    for (auto _ : state) {
        krast::DrawKanaMessage(screen, krast::kMessageTable[4]);
        benchmark::DoNotOptimize(screen.Buffer().Pixels().data());
    }
}
BENCHMARK(BM_DrawKanaMessage)->Unit(benchmark::kMicrosecond);

}  // namespace
