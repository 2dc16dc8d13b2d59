// The files named on the command line, checked before the game starts.
#pragma once

#include <optional>
#include <string>

#include "shell/launch_options.h"

namespace krast {

// Why the run must not start, or nothing: two of --play, --record, --dump-state and --screenshot
// name the same file, or an output cannot be written where it is named.
std::optional<std::string> CheckLaunchFiles(const LaunchOptions& options);

}  // namespace krast
