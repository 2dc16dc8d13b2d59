// What the window does about X11's errors, which Xlib's own handlers answer by ending the program at once
// with nothing written.
#include "shell/window/x11_errors.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>

#include "shell/stderr_line.h"

namespace krast {

namespace {

XErrorHandler previousHandler = nullptr;
XIOErrorHandler previousIOHandler = nullptr;

// Set by EndWhenTheDisplayGoes, read by the handlers on whatever thread Xlib calls them.
std::mutex endMutex;
std::function<void()> endNow;   // under endMutex
std::function<void()> parkNow;  // under endMutex
std::atomic<unsigned long> watchedWindow{0};
std::atomic<bool> ending{false};

// The first thread that finds the display or the window gone ends the program; any other waits for it.
[[noreturn]] void EndOrWait(const std::string& why) {
    std::function<void()> end, park;
    {
        std::lock_guard lock(endMutex);
        end = endNow;
        park = parkNow;
    }
    if (!ending.exchange(true)) {
        SayOnStderr(why + "; the game ends as at a quit");
        end();
        _exit(1);  // `end` ends the program; never back into Xlib
    }
    if (park) park();
    for (;;) pause();
}

bool EndIsSet() {
    std::lock_guard lock(endMutex);
    return static_cast<bool>(endNow);
}

int OnXError(Display* display, XErrorEvent* error) {
    const bool aboutTheWindow = error->resourceid != 0 && error->resourceid == watchedWindow.load();
    if (aboutTheWindow && (error->error_code == BadWindow || error->error_code == BadDrawable) && EndIsSet())
        EndOrWait("the window was destroyed by another program");
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previousHandler ? previousHandler(display, error) : 0;
}

int OnXIOError(Display* display) {
    if (EndIsSet())
        EndOrWait(std::string("the display ") + DisplayString(display) +
                  " went away (its server ended, or another program cut the window off)");
    return previousIOHandler ? previousIOHandler(display) : 0;
}

}  // namespace

void CatchX11Errors() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    previousHandler = XSetErrorHandler(&OnXError);
    previousIOHandler = XSetIOErrorHandler(&OnXIOError);
}

void EndWhenTheDisplayGoes(SDL_Window* window, std::function<void()> end, std::function<void()> parked) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    const bool onX11 = window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
    watchedWindow = onX11 && end ? static_cast<unsigned long>(info.info.x11.window) : 0;
    std::lock_guard lock(endMutex);
    endNow = std::move(end);
    parkNow = std::move(parked);
}

}  // namespace krast
