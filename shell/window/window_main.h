// The windowed game.
#pragma once

#include "shell/launch_options.h"

namespace krast {

// Runs the game in a window until the player quits; returns the exit status.
int RunWindow(const LaunchOptions& options);

}  // namespace krast
