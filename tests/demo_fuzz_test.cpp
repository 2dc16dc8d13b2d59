// The fuzz host's game-like input: reproducible from its seed, exactly as many reads as asked, and
// good enough a player to reach deeper floors and lose games (or the soak would test little).
#include <gtest/gtest.h>

#include "shell/fuzz_host.h"
#include "test_support.h"

namespace krast {
namespace {

struct FuzzRun {
    FuzzRun(uint64_t reads, uint32_t seed) : host(reads, seed), game(host, GamePictures()) {
        host.Watch(game.state);
        try {
            GameThread(game);
        } catch (const GameStopped&) {
        }
    }
    FuzzHost host;
    Game game;
};

TEST(FuzzHost, PlaysExactlyTheReadsAskedAndTheSameFromTheSameSeed) {
    FuzzRun a(20000, 7), b(20000, 7), c(20000, 8);
    EXPECT_EQ(a.game.log.keyReads, 20000u);
    EXPECT_EQ(a.host.Report().reads, 20000u);
    EXPECT_EQ(StateDump(a.game.state, a.game.log), StateDump(b.game.state, b.game.log));
    EXPECT_NE(StateDump(a.game.state, a.game.log), StateDump(c.game.state, c.game.log));
}

TEST(FuzzHost, GoesDownStairwaysAndLosesGames) {
    FuzzRun run(100000, 1);
    const FuzzReport report = run.host.Report();
    EXPECT_GE(report.deepestFloor, 3);
    EXPECT_GE(report.gameOvers, 5u);
    // Every game but the one still being played ended in a game over or the ending.
    EXPECT_EQ(report.gameOvers + report.endings + 1, report.gamesStarted);
    uint64_t games = 0;
    for (uint64_t n : report.gamesByDeepestFloor) games += n;
    EXPECT_EQ(games, report.gamesStarted);
}

}  // namespace
}  // namespace krast
