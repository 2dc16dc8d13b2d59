// Keeps a harmless X11 error from ending the program when it quits.
#pragma once

namespace krast {

// SDL's event wait on X11 sends itself a wake-up message over a second connection to the display;
// one still on its way when the window is destroyed at quit comes back as a BadWindow error, which
// Xlib's default handler turns into exit(1). This lets that one error pass; every other X error
// goes to the handler installed before. Call before SDL starts (harmless if the window is not on X11).
void LetLateWakeUpsToAClosedWindowPass();

}  // namespace krast
