// Closing the terminal (SIGHUP) or Ctrl+\ (SIGQUIT) ends the windowed game as SIGTERM does; on Windows,
// Ctrl+C, Ctrl+Break or closing the console it was started from. One file per system (quit_signals_*.cpp).
#pragma once

#include <functional>

namespace krast {

// Catches SIGHUP, SIGQUIT, SIGINT and SIGTERM from now on (in place of SDL's handlers for the last two,
// whose quit event only comes when the window's loop next looks), or the console's events on Windows,
// so that the recording and the state dump are written as at any other quit.
void CatchQuitSignals();

// Whether one of them came; the window's loop looks at every turn.
bool QuitSignalCaught();

// Called on a thread of the signals' own when one comes (nothing: none), so that a loop asleep looks at
// once; cleared before what it wakes goes away.
void SetQuitSignalWaker(std::function<void()> wake);

// For each system's catcher (quit_signals_*.cpp): a quit signal came (safe in a signal handler), and,
// on a thread that may lock (never in a handler), the waker is called.
void NoteQuitSignal();
void CallQuitSignalWaker();

}  // namespace krast
