// One safe way to write a whole output file: nothing the user had is lost or left half-written.
#pragma once

#include <string>
#include <string_view>

namespace krast {

// Writes `content` to `path`:
// - a regular file, or a name nothing has yet, is written to a unique temporary file in the same
//   folder, flushed to disk and renamed over it, so a reader (or a crash) sees the old content or the
//   new, never a part; the old file's permissions are kept;
// - a symbolic link is followed and its target replaced that way (the link stays a link);
// - a device, a FIFO or a socket (/dev/null, /dev/stdout) is written directly, never replaced.
// Every failure, also at flush and close, returns false with `error` set to "PATH: cannot write: REASON"
// and leaves what was there before untouched.
bool WriteFileSafely(const std::string& path, std::string_view content, std::string* error);

enum class NewFileResult { Written, Exists, Failed };

// Writes `content` to `path` only if nothing has that name yet (also not a name that appears meanwhile):
// the name appears with its whole content at once. `error` is set on Failed.
NewFileResult WriteNewFileSafely(const std::string& path, std::string_view content, std::string* error);

// Whether WriteFileSafely could write `path` now: its folder exists and may be written, and it is not
// a folder itself. Lets a program refuse an output before it does any work.
bool CheckOutputPath(const std::string& path, std::string* error);

// What `path` names once every symbolic link on its last part is followed: the file a write must
// replace. A name that does not exist (or a dangling link's target) is returned as it would be created.
std::string ResolveOutputPath(const std::string& path);

}  // namespace krast
