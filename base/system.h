// What the program asks of the operating system beyond writing files: its own file, the local time,
// the console it was started from. One implementation per system: system_posix.cpp, system_windows.cpp.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

namespace krast {

// The running program's file (its data files are looked for beside it); empty when unknown.
std::filesystem::path ProgramFile();

// `when` in the local time zone.
std::tm LocalTime(std::time_t when);

// A windowed Windows program has no console of its own: when it was started from one, its output and
// errors go there (unless they are redirected already), so --help and messages can be read. Elsewhere
// there is nothing to do.
void UseTheStartingConsole();

// Whether what the program writes on standard error is read: it reaches a terminal (a console) where
// someone started it, or on Windows a file or pipe it was redirected to (a windowed program started from
// Explorer has none); false when started from the desktop, a file manager or Explorer.
bool ErrorsHaveAReader();

// Standard output takes text as it is written, line ends included (Windows would write CR LF for LF), so
// what the program prints is the same bytes on every system.
void StandardOutputAsBytes();

// Whether `path` names something there that is neither a file on disk nor a folder, where a read finds no
// file's content: a device (on Windows NUL, CON or COM1, in any folder), a FIFO or a socket. Looked at
// without opening it for reading, so a FIFO with no writer never holds the program up.
bool IsDeviceOrPipe(const std::string& path);

// Hands memory the program has freed back to the system, where the allocator keeps it otherwise (after a
// long replay has let go of its demo).
void ReleaseFreedMemory();

}  // namespace krast
