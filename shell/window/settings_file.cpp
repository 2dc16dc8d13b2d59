// The settings file: read once at the start, rewritten safely whenever a setting changes.
#include "shell/window/settings_file.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "base/safe_file_write.h"
#include "shell/window/user_folders.h"

namespace krast {

namespace {

// Far beyond any settings file; a wrong path (a device, a large file) is not read whole.
constexpr std::uintmax_t kMaxSettingsBytes = 1 << 20;

}  // namespace

Settings SettingsFile::Load() {
    if (path_.empty()) return {};
    std::error_code error;
    if (!std::filesystem::exists(path_, error)) return {};
    const std::string name = path_.string();
    // With an error code, file_size gives the largest uintmax_t when it fails, so a file whose
    // size cannot be found is refused here too.
    if (!std::filesystem::is_regular_file(path_, error) ||
        std::filesystem::file_size(path_, error) > kMaxSettingsBytes) {
        report_(name + ": not a settings file; every setting is at its default");
        return {};
    }
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file does not land here: inserting nothing sets the fail bit on text, not on in,
    // which has failed if the file could not be opened.
    if (!in) {
        report_(name + ": cannot be read; every setting is at its default");
        return {};
    }
    written_ = text.str();
    SettingsRead read = ParseSettings(written_);
    for (const std::string& problem : read.problems) report_(name + ": " + problem);
    return read.settings;
}

void SettingsFile::Save(const Settings& settings) {
    if (path_.empty()) return;
    std::string text = FormatSettings(settings);
    // Compares text, not settings: a file edited by hand with other spacing is rewritten at the
    // next save, even if every setting is the same.
    if (text == written_) return;
    std::error_code ignored;
    std::filesystem::create_directories(path_.parent_path(), ignored);
    std::string error;
    if (WriteFileSafely(path_.string(), text, &error)) {
        // Updated only after success, so a failed write is tried again at the next Save.
        written_ = std::move(text);
    } else if (!failureReported_) {
        failureReported_ = true;
        report_(error + "; the settings are kept for this run only");
    }
}

std::filesystem::path SettingsFilePath() {
    const std::filesystem::path folder = ConfigFolder();
    return folder.empty() ? folder : folder / "settings.toml";
}

}  // namespace krast
