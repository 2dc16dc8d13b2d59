// Closing the terminal (SIGHUP) or Ctrl+\ (SIGQUIT) ends the windowed game as SIGTERM does.
#pragma once

namespace krast {

// Catches SIGHUP and SIGQUIT from now on (SDL turns SIGINT and SIGTERM into its quit event itself), so
// that the recording and the state dump are written as at any other quit.
void CatchQuitSignals();

// Whether one of them came; the window's loop looks at every turn.
bool QuitSignalCaught();

}  // namespace krast
