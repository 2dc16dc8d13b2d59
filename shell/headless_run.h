// The headless run: a demo, or game-like random input, played as fast as possible, then the outputs.
#pragma once

#include "shell/launch_options.h"

namespace krast {

int RunHeadless(const LaunchOptions& options);

}  // namespace krast
