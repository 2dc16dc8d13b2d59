// The settings file: read once at the start, rewritten safely whenever a setting changes.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "shell/window/files/settings.h"

namespace krast {

// Nothing the player wrote is thrown away: a file that could not be read (or held values the game could
// not use) is left as it is until the player changes a setting, and is then kept beside the new one
// (settings.toml.bak, or .bak.2 and on when that exists). Entries the game does not know are carried
// into every file it writes; comments are not (toml++ does not keep them).
class SettingsFile {
  public:
    // Each line is one problem, said once (the program prints them on stderr).
    using Report = std::function<void(const std::string& line)>;

    // `path` empty: there is nowhere to keep settings; they live for this run only.
    SettingsFile(std::filesystem::path path, Report report)
        : path_(std::move(path)), report_(std::move(report)) {}

    // The file's settings. No file gives the defaults quietly; a file that cannot be read, a broken
    // entry or an unknown one is reported, and the default is used in its place.
    Settings Load();

    // Writes the settings if they differ from what the file holds, creating its folder if need be. Only
    // a regular file is replaced. A failure is reported once; the game goes on.
    void Save(const Settings& settings);

    // The common mistake that stopped the file being read at Load, in Japanese words, if it was one.
    const std::optional<SettingsMistake>& Mistake() const { return mistake_; }

    // Whether settings that needed saving could not be saved at the last try.
    bool Unsaved() const { return unsaved_; }

    const std::filesystem::path& Path() const { return path_; }

  private:
    bool KeepAside();
    void Fail(const std::string& line);

    std::filesystem::path path_;
    Report report_;
    std::optional<Settings> saved_;  // what the file holds, as read or last written; nothing: no file
    std::string unknownEntries_;
    std::optional<SettingsMistake> mistake_;
    std::optional<std::string> playersText_;  // the player's file while it must not be lost
    bool keepAside_ = false;                  // the player's file goes aside before the first write
    bool unsaved_ = false;
    bool failureReported_ = false;
};

// settings.toml in the settings folder (see user_folders.h), or empty.
std::filesystem::path SettingsFilePath();

}  // namespace krast
