// Stand-in for the windowed game in builds without SDL2.
#include <cstdio>

#include "shell/window/window_main.h"

namespace krast {

int RunWindow(const LaunchOptions&) {
    std::fprintf(stderr, "krast: this build has no window; use --floor or --headless --play\n");
    return 1;
}

}  // namespace krast
