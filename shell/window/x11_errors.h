// What the window does about X11's errors, which Xlib's own handlers answer by ending the program at once
// with nothing written.
#pragma once

#include <functional>

struct SDL_Window;

namespace krast {

// Takes X11's errors from now on. SDL's event wait on X11 sends itself a wake-up message over a second
// connection to the display; one still on its way when the window is destroyed at quit comes back as a
// BadWindow error, which Xlib's default handler turns into exit(1): that one error passes. The display
// or the window gone are EndWhenTheDisplayGoes's; every other X error goes to the handler installed
// before. Call before SDL starts (harmless if the window is not on X11).
void CatchX11Errors();

// From now on, the display going away (the X server ends, or another client kills the window's
// connection) or `window` destroyed by another client calls `end` once, on the first thread that finds
// it, which must end the program (having written what it keeps) and never touch the display again; any
// other thread that finds it calls `parked` and then waits there for the end. With `end` empty (before
// the window is destroyed at quit), Xlib's own handlers are used again. Any thread but a handler's.
void EndWhenTheDisplayGoes(SDL_Window* window, std::function<void()> end, std::function<void()> parked);

}  // namespace krast
