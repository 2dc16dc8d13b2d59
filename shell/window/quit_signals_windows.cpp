// On Windows: Ctrl+C, Ctrl+Break or closing the console the game was started from ends the windowed
// game as any other quit does (a program attached to a console gets its events; by default they kill it).
#include <windows.h>

#include "shell/window/quit_signals.h"

namespace krast {

namespace {

// Called on a thread of its own. A closing console ends the program when this returns: the wait gives
// the window's loop the time to quit and write the recording first (the program's end cuts it short).
BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
    NoteQuitSignal();
    CallQuitSignalWaker();
    if (event == CTRL_CLOSE_EVENT) Sleep(4000);
    return TRUE;
}

}  // namespace

void CatchQuitSignals() {
    SetConsoleCtrlHandler(&OnConsoleEvent, TRUE);
}

}  // namespace krast
