// Keeps ALSA's own error lines off standard error: its error handler, set to one that says nothing.
// The library is the one SDL loads at run time (by the same name, so the same copy); the game does not
// link it.
#include "shell/window/sound/alsa_errors.h"

#include <dlfcn.h>

namespace krast {

namespace {

void SayNothing(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAlsaErrors() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    // Kept open for good: SDL's own load of it must find this copy, with this handler.
    void* library = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!library) return;  // no ALSA: nothing of it to print
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(library, "snd_lib_error_set_handler")))
        set(&SayNothing);
}

}  // namespace krast
