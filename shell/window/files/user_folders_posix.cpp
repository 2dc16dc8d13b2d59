// Where the player's settings and session are kept, on Linux and other POSIX systems: the XDG folders.
#include <cstdlib>

#include "shell/window/files/user_folders.h"

namespace krast {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::filesystem::path ConfigFolder() {
    return XdgFolder(Environment, "XDG_CONFIG_HOME", ".config");
}

std::filesystem::path StateFolder() {
    return XdgFolder(Environment, "XDG_STATE_HOME", ".local/state");
}

}  // namespace krast
