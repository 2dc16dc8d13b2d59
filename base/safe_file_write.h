// One safe way to write a whole output file: nothing the user had is lost or left half-written.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace krast {

// Who named the file being written.
enum class WriteTarget {
    Named,        // the player, on the command line: a device or a FIFO there is written in place
    ProgramsOwn,  // the program itself (its settings, its session): only a regular file is replaced, so a
                  // FIFO or a device put in its place never blocks or feeds the program
};

// Writes `content` to `path`:
// - a regular file, or a name nothing has yet, is written to a unique temporary file in the same
//   folder, flushed to disk and renamed over it, so a reader (or a crash) sees the old content or the
//   new, never a part; the old file's permissions are kept;
// - a symbolic link is followed and its target replaced that way (the link stays a link);
// - a device, a FIFO or a socket (/dev/null, /dev/stdout) is written directly, never replaced; for the
//   program's own files it is a failure ("not a regular file").
// An old file that its owner may not read is no template: the new one gets the usual permissions.
// Every failure, also at flush and close, returns false with `error` set to "PATH: cannot write: REASON"
// and leaves what was there before untouched.
bool WriteFileSafely(const std::string& path, std::string_view content, std::string* error,
                     WriteTarget target = WriteTarget::Named);

// Content made piece by piece as it is written, for a file too large to be held whole as well: called with
// the function that writes one piece, it hands over every piece in order and returns false as soon as that
// function does (the write then fails with the system's reason).
using WritePiece = std::function<bool(std::string_view piece)>;
using ContentInPieces = std::function<bool(const WritePiece& write)>;
bool WriteFileSafely(const std::string& path, const ContentInPieces& content, std::string* error,
                     WriteTarget target = WriteTarget::Named);

// For a file that only grows at its end (a recording): the regular file at `path` keeps its first `keep`
// bytes, `content` follows them, and the file is flushed to disk. What followed those bytes goes first, so
// a kill midway leaves them and a first part of `content`, never a mix of old and new. False, with `error`
// set, when it cannot (also when the file is not a regular file or is shorter than `keep`: it changed).
bool ReplaceFileTail(const std::string& path, uint64_t keep, std::string_view content, std::string* error);

enum class NewFileResult { Written, Exists, Failed };

// Writes `content` to `path` only if nothing has that name yet (also not a name that appears meanwhile):
// the name appears with its whole content at once. `error` is set on Failed.
NewFileResult WriteNewFileSafely(const std::string& path, std::string_view content, std::string* error);

// Whether WriteFileSafely could write `path` now: its folder exists and may be written, and it is not
// a folder itself (nor, on Windows, a reserved device name such as AUX or COM1, bar the null device NUL).
// Lets a program refuse an output before it does any work.
bool CheckOutputPath(const std::string& path, std::string* error);

// What `path` names once every symbolic link on its last part is followed: the file a write must
// replace. A name that does not exist (or a dangling link's target) is returned as it would be created.
std::string ResolveOutputPath(const std::string& path);

// Whether two paths name one file that a write would replace: the same existing regular file, or
// the same name to be created once links are followed. Devices and FIFOs are written in place, so two
// outputs may share one (/dev/null).
bool SameFile(const std::string& a, const std::string& b);

// Whether a write of `path` would reach the file or pipe that the standard input reads (by any name:
// /dev/stdin too), so that a demo read from "-" is never replaced or fed by an output. A terminal or
// another device the input comes from may be shared, as devices may be.
bool NamesStandardInput(const std::string& path);

// Whether `name` (a file name without its folder) is one that a safe write gives its temporary file
// beside the file named `target`.
bool IsTemporaryNameFor(const std::string& name, const std::string& target);

// Removes what writes of `target` killed midway left beside it: temporary files of its name that were
// last changed over `age` ago (a write under way changes its file all along). Returns how many went.
int RemoveLeftoverTemporaries(const std::filesystem::path& target, std::chrono::seconds age);

}  // namespace krast
