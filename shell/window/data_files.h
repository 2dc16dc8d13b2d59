// Where the program's data files (the SOUND folder) are found, installed or not.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace krast {

// The folders searched, in order: the executable's own folder, ../share/krast beside it (an
// installed program), then the working directory.
std::vector<std::filesystem::path> DataFolders();

// The first existing `relativeName` under DataFolders(); else the name itself (the working directory).
std::filesystem::path DataFilePath(const std::string& relativeName);

}  // namespace krast
