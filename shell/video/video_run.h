// A video of a demo: the headless replay with every tick's picture and the sound a player hears, into WebM.
#pragma once

#include <memory>

#include "demo/demo_file.h"
#include "shell/launch_options.h"

namespace krast {

// Replays `demo` (its first options.stopAt reads) and writes options.videoPath from options.videoFrom on.
// Returns the exit status: 0, or 1 with the reason on standard error when the video cannot be written.
int RunVideo(const LaunchOptions& options, std::shared_ptr<const Demo> demo);

}  // namespace krast
