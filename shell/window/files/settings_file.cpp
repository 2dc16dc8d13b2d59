// The settings file: read once at the start, rewritten safely whenever a setting changes.
#include "shell/window/files/settings_file.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "base/safe_file_write.h"
#include "shell/window/files/user_folders.h"

namespace krast {

namespace {

namespace fs = std::filesystem;

// What the player chose, without what the window notes by itself (its place and size, the F1 hint told).
Settings Choices(Settings s) {
    s.windowWidth = s.windowHeight = 0;
    s.windowX = s.windowY = std::nullopt;
    s.toldAboutHelp = false;
    return s;
}

}  // namespace

Settings SettingsFile::Load() {
    if (path_.empty()) return {};
    std::error_code error;
    if (!fs::exists(fs::symlink_status(path_, error))) return {};
    saved_ = Settings{};
    keepAside_ = true;  // until the file is read
    const std::string name = path_.string();
    const std::string leftAlone = "; every setting is at its default, and the file is left as it is";
    if (!fs::is_regular_file(path_, error)) {
        report_(name + ": not a settings file" + leftAlone);
        return {};
    }
    if (fs::file_size(path_, error) > kMaxSettingsBytes) {
        report_(name + ": larger than a settings file (" + std::to_string(kMaxSettingsBytes) + " bytes)" +
                leftAlone);
        return {};
    }
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        report_(name + ": cannot be read" + leftAlone);
        return {};
    }
    // A write of this file killed midway (a temporary file over a minute old) is no other write under way.
    RemoveLeftoverTemporaries(path_, std::chrono::minutes(1));
    playersText_ = text.str();
    SettingsRead read = ParseSettings(*playersText_);
    mistake_ = read.mistake;
    for (const std::string& problem : read.problems) {
        report_(name + ": " + problem + (read.unreadable ? ", and the file is left as it is" : ""));
    }
    keepAside_ = read.unreadable || read.valuesLost;
    if (!keepAside_) playersText_.reset();
    unknownEntries_ = std::move(read.unknownEntries);
    saved_ = read.settings;
    return read.settings;
}

void SettingsFile::Save(const Settings& settings) {
    if (path_.empty() || (saved_ && settings == *saved_)) return;
    // A file the player wrote and the game could not wholly read is replaced only for a choice of theirs.
    if (keepAside_ && saved_ && Choices(settings) == Choices(*saved_)) return;
    if (keepAside_ && !KeepAside()) return;
    std::error_code ignored;
    fs::create_directories(path_.parent_path(), ignored);
    std::string error;
    if (!WriteFileSafely(path_.string(), FormatSettings(settings, unknownEntries_), &error,
                         WriteTarget::ProgramsOwn)) {
        return Fail(error + "; the settings are kept for this run only");
    }
    saved_ = settings;
    unsaved_ = false;
}

// The player's file goes to the first free name of settings.toml.bak, .bak.2 and on: as a second name of
// the same file where the file system allows it, else as a copy.
bool SettingsFile::KeepAside() {
    std::error_code error;
    const fs::path file = ResolveOutputPath(path_.string());  // a link's target is what the write replaces
    if (!fs::is_regular_file(file, error)) {
        keepAside_ = false;  // gone meanwhile, or no file of the player's (the write says what it is)
        return true;
    }
    for (int n = 1; n < 100; ++n) {
        std::string asideName = path_.string();
        asideName += ".bak";
        if (n > 1) {
            asideName += '.';
            asideName += std::to_string(n);
        }
        const fs::path aside = asideName;
        if (fs::exists(fs::symlink_status(aside, error))) continue;
        fs::create_hard_link(file, aside, error);
        bool kept = !error;
        if (!kept && playersText_) {
            std::string ignored;
            const NewFileResult copy = WriteNewFileSafely(aside.string(), *playersText_, &ignored);
            if (copy == NewFileResult::Exists) continue;
            kept = copy == NewFileResult::Written;
        }
        if (!kept) break;
        report_(path_.string() + ": the file as it was is kept as " + aside.string());
        keepAside_ = false;
        playersText_.reset();
        return true;
    }
    Fail(path_.string() +
         ": cannot keep the file as it was beside a new one; the settings are kept for this "
         "run only");
    return false;
}

void SettingsFile::Fail(const std::string& line) {
    unsaved_ = true;
    if (failureReported_) return;
    failureReported_ = true;
    report_(line);
}

std::filesystem::path SettingsFilePath() {
    const std::filesystem::path folder = ConfigFolder();
    return folder.empty() ? folder : folder / "settings.toml";
}

}  // namespace krast
