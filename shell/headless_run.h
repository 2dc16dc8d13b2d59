// The headless run: a demo played as fast as possible, then the state dump and the screenshot.
#pragma once

#include "shell/launch_options.h"

namespace krast {

int RunHeadless(const LaunchOptions& options);

}  // namespace krast
