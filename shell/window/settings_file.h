// The settings file: read once at the start, rewritten safely whenever a setting changes.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "shell/window/settings.h"

namespace krast {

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

    // Writes the settings if they differ from what the file holds, creating its folder if need be.
    // A failure is reported once; the game goes on.
    void Save(const Settings& settings);

    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
    Report report_;
    std::string written_;  // the file's text as last read or written
    bool failureReported_ = false;
};

// settings.toml in the settings folder (see user_folders.h), or empty.
std::filesystem::path SettingsFilePath();

}  // namespace krast
