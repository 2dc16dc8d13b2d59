// Keeps a harmless X11 error from ending the program, on systems without X11 (Windows): there is no
// such error, so nothing to do.
#include "shell/window/x11_errors.h"

namespace krast {

void LetLateWakeUpsToAClosedWindowPass() {}

}  // namespace krast
