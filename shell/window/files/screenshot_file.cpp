// Screenshots: the picture as a time-stamped PNG in the pictures folder; the title flash saying where.
#include "shell/window/files/screenshot_file.h"

#include <filesystem>
#include <fstream>

#include "base/system.h"
#include "screen/png_file.h"

namespace krast {

namespace fs = std::filesystem;

namespace {

// Chooses the folder for screenshots and writes each picture there under a name made from the
// local time. A folder is taken only if it exists now, so a stale user-dirs entry falls through to
// the next choice. Saving tries numbered names until one is free.
bool IsFolder(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

// The value of XDG_PICTURES_DIR in a user-dirs file: XDG_PICTURES_DIR="$HOME/Pictures".
std::string XdgPicturesDir(const std::string& userDirsFile, const std::string& home) {
    std::ifstream in(userDirsFile);
    const std::string key = "XDG_PICTURES_DIR=";
    for (std::string line; std::getline(in, line);) {
        // The key must start the line, so a commented-out or indented entry is passed over.
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // With home "/home/u", "$HOME/Pictures" becomes "/home/u/Pictures": the slash after the
        // five characters of $HOME is kept.
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        // The first entry found decides; "" makes IsFolder fail, and the caller goes on to its
        // next choice.
        return value.empty() || value.front() != '/' ? "" : value;  // only absolute paths are valid there
    }
    return "";
}

}  // namespace

std::string PicturesFolder(const std::string& home, const std::string& configHome) {
    if (!home.empty()) {
        const std::string config = configHome.empty() ? home + "/.config" : configHome;
        const std::string xdg = XdgPicturesDir(config + "/user-dirs.dirs", home);
        if (IsFolder(xdg)) return xdg;
        if (IsFolder(home + "/Pictures")) return home + "/Pictures";
    }
    return ".";
}

std::string ScreenshotFileName(const std::tm& when, int n) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &when);
    // Appended piece by piece: GCC 12 at -O3 warns wrongly (-Wrestrict) about "-" + std::to_string(n).
    std::string name = std::string("krast-") + stamp;
    // The first shot of a second has no number, the next ends in "-2".
    if (n > 1) name += '-' + std::to_string(n);
    return name + ".png";
}

std::optional<std::string> SaveScreenshot(const BackBuffer& picture, const std::string& folder,
                                          std::time_t now, std::string* error) {
    const std::tm local = LocalTime(now);
    for (int n = 1; n < 1000; ++n) {
        const std::string path = (fs::path(folder) / ScreenshotFileName(local, n)).string();
        std::error_code ignored;
        if (fs::exists(path, ignored)) continue;
        // A failed write ends the search, since only a taken name is a reason to try another.
        if (!WritePng(picture, path, error)) return std::nullopt;
        return path;
    }
    *error = "too many screenshots in " + folder + " this second";
    return std::nullopt;
}

}  // namespace krast
