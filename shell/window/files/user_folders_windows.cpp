// Where the player's settings and session are kept, on Windows: krast in the roaming application data
// folder (%APPDATA%\krast).
#include <shlobj.h>
#include <windows.h>

#include "base/windows_text.h"
#include "shell/window/files/user_folders.h"

namespace krast {

namespace {

std::filesystem::path AppDataFolder() {
    PWSTR wide = nullptr;
    std::filesystem::path folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &wide))) {
        folder = std::filesystem::path(SystemFromWide(wide)) / "krast";
    }
    CoTaskMemFree(wide);
    return folder;
}

}  // namespace

std::filesystem::path ConfigFolder() {
    return AppDataFolder();
}

std::filesystem::path StateFolder() {
    return AppDataFolder();
}

}  // namespace krast
