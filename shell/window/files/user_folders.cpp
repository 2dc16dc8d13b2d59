// The XDG rule for the player's folders, tested on any system.
#include "shell/window/files/user_folders.h"

namespace krast {

std::filesystem::path XdgFolder(const EnvironmentLookup& environment, const char* variable,
                                const char* underHome) {
    const std::filesystem::path set = environment(variable);
    if (!set.empty() && set.is_absolute()) return set / "krast";
    const std::filesystem::path home = environment("HOME");
    if (home.empty() || !home.is_absolute()) return {};
    return home / underHome / "krast";
}

}  // namespace krast
