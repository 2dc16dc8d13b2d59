// The language the player's system asks for, on Linux and other POSIX systems: the locale's environment.
#include <cstdlib>

#include "shell/window/files/system_language.h"

namespace krast {

MessageLanguage SystemLanguage() {
    return LanguageOfLocale([](const char* name) -> std::string {
        const char* value = std::getenv(name);
        return value ? value : "";
    });
}

}  // namespace krast
