// The windowed game: the window host running the game thread.
#include "shell/window_main.h"

#include <cstdio>
#include <memory>

#include "game/game.h"
#include "game/game_thread.h"
#include "shell/window_host.h"

namespace krast {

int RunWindow(const LaunchOptions&) {
    std::string error;
    auto host = WindowHost::Open(&error);
    if (!host) {
        std::fprintf(stderr, "krast: %s\n", error.c_str());
        return 1;
    }
    return host->Run([](Platform& platform) {
        auto game = std::make_unique<Game>(platform, GamePictures());
        GameThread(*game);
    });
}

}  // namespace krast
