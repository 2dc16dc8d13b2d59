// The folder screenshots go to, on Linux and other POSIX systems: the XDG pictures folder.
#include <cstdlib>

#include "shell/window/files/screenshot_file.h"

namespace krast {

std::string PicturesFolder() {
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    return PicturesFolder(home ? home : "", config ? config : "");
}

}  // namespace krast
