// The folder screenshots go to, on Windows: the user's Pictures folder.
#include <shlobj.h>
#include <windows.h>

#include <filesystem>

#include "base/windows_text.h"
#include "shell/window/files/screenshot_file.h"

namespace krast {

// The Pictures known folder (wherever the user moved it); the working directory when it has none.
std::string PicturesFolder() {
    PWSTR wide = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_DEFAULT, nullptr, &wide))) {
        folder = SystemFromWide(wide);
    }
    CoTaskMemFree(wide);
    std::error_code error;
    return !folder.empty() && std::filesystem::is_directory(folder, error) ? folder : ".";
}

}  // namespace krast
