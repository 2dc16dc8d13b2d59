// Keeps a harmless X11 error from ending the program when it quits.
#include "shell/window/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace krast {

namespace {

XErrorHandler previousHandler = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

void LetLateWakeUpsToAClosedWindowPass() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    previousHandler = XSetErrorHandler(&OnXError);
}

}  // namespace krast
