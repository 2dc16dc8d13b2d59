// The files named on the command line, checked before the game starts.
#pragma once

#include <optional>
#include <string>

#include "shell/launch_options.h"

namespace krast {

// Whether two paths name one file that a write would replace: the same existing regular file, or
// the same name to be created once links are followed. Devices and FIFOs are written in place, so two
// outputs may share one (/dev/null).
bool SameFile(const std::string& a, const std::string& b);

// Why the run must not start, or nothing: two of --play, --record, --dump-state and --screenshot
// name the same file, or an output cannot be written where it is named.
std::optional<std::string> CheckLaunchFiles(const LaunchOptions& options);

}  // namespace krast
