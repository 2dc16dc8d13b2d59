// The headless run: a demo played as fast as possible, then the state dump and the screenshot.
#include "shell/headless_run.h"

#include <cstdio>

#include "game/game.h"
#include "game/game_thread.h"
#include "game/state_dump.h"
#include "screen/png_file.h"
#include "shell/headless_host.h"

namespace krast {

int RunHeadless(const LaunchOptions& options) {
    std::string error;
    auto demo = LoadDemo(options.playPath, &error);
    if (!demo) {
        std::fprintf(stderr, "krast: %s\n", error.c_str());
        return 2;
    }
    HeadlessHost host(std::move(*demo));
    Game game(host, GamePictures());
    try {
        GameThread(game);
    } catch (const GameStopped&) {
    }
    if (!options.dumpStatePath.empty() &&
        !WriteStateDump(game.state, game.log, options.dumpStatePath, &error)) {
        std::fprintf(stderr, "krast: %s\n", error.c_str());
        return 1;
    }
    if (!options.screenshotPath.empty() && !WritePng(game.screen.buffer, options.screenshotPath, &error)) {
        std::fprintf(stderr, "krast: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace krast
