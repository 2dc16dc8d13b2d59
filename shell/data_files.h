// Where the program's data files (the SOUND folder) are found, installed or not.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace krast {

// The folders searched, in order: the executable's own folder, the installed sounds' folder from there
// (../share/krast, or ../share/games/krast for the Debian package's /usr/games), then the working directory.
std::vector<std::filesystem::path> DataFolders();

// The first existing `relativeName` under DataFolders(); else the name itself (the working directory).
std::filesystem::path DataFilePath(const std::string& relativeName);

}  // namespace krast
