// Where the player's settings and session are kept: one small function per system (user_folders_posix.cpp,
// user_folders_windows.cpp), and the XDG rule they follow on Linux.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace krast {

// The settings folder: $XDG_CONFIG_HOME/krast, else ~/.config/krast; on Windows %APPDATA%\krast.
// Empty when none can be named (no home).
std::filesystem::path ConfigFolder();

// The folder of the session to continue: $XDG_STATE_HOME/krast, else ~/.local/state/krast; on Windows
// %APPDATA%\krast. Empty when none can be named.
std::filesystem::path StateFolder();

// The value of an environment variable, "" when it is not set.
using EnvironmentLookup = std::function<std::string(const char* name)>;

// An XDG base folder's krast folder: `variable` when it holds an absolute path (a relative one is to be
// ignored), else `underHome` in $HOME; empty without a home.
std::filesystem::path XdgFolder(const EnvironmentLookup& environment, const char* variable,
                                const char* underHome);

}  // namespace krast
