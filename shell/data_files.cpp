// Where the program's data files (the SOUND folder) are found, installed or not.
#include "shell/data_files.h"

#include <system_error>

#include "base/system.h"

namespace krast {

// Lists the folders that may hold data files and resolves a name to the first one that has it, so
// a file beside the executable wins over the same name further down the list.
std::vector<std::filesystem::path> DataFolders() {
    std::vector<std::filesystem::path> folders;
    const auto program = ProgramFile();
    if (!program.empty()) {
        folders.push_back(program.parent_path());
        folders.push_back((program.parent_path() / KRAST_DATA_FROM_PROGRAM).lexically_normal());
    }
    std::error_code error;
    // With an error code, a failed lookup yields an empty path instead of throwing.
    folders.push_back(std::filesystem::current_path(error));
    return folders;
}

std::filesystem::path DataFilePath(const std::string& relativeName) {
    // Built once, on the first call; a later change of working directory does not alter the list.
    static const std::vector<std::filesystem::path> folders = DataFolders();
    for (const auto& folder : folders) {
        std::error_code error;
        auto candidate = folder / relativeName;
        // A folder of that name does not count, and an error just moves the search on.
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return relativeName;
}

}  // namespace krast
