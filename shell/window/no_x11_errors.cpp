// What the window does about X11's errors, on systems without X11 (Windows): there are none, so nothing
// to do.
#include "shell/window/x11_errors.h"

namespace krast {

void CatchX11Errors() {}

void EndWhenTheDisplayGoes(SDL_Window*, std::function<void()>, std::function<void()>) {}

}  // namespace krast
