// The files named on the command line, checked before the game starts.
#include "shell/launch_files.h"

#include <filesystem>
#include <utility>
#include <vector>

#include "base/safe_file_write.h"
#include "demo/demo_file.h"

namespace krast {

namespace fs = std::filesystem;

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ignored;
    const fs::file_status statusA = fs::status(a, ignored), statusB = fs::status(b, ignored);
    if (fs::exists(statusA) && fs::exists(statusB)) {
        return fs::is_regular_file(statusA) && fs::is_regular_file(statusB) && fs::equivalent(a, b, ignored);
    }
    if (fs::exists(statusA) || fs::exists(statusB)) return false;
    const fs::path newA = fs::weakly_canonical(fs::absolute(ResolveOutputPath(a), ignored), ignored);
    const fs::path newB = fs::weakly_canonical(fs::absolute(ResolveOutputPath(b), ignored), ignored);
    return !newA.empty() && newA == newB;
}

std::optional<std::string> CheckLaunchFiles(const LaunchOptions& options) {
    std::vector<std::pair<const char*, std::string>> files;
    if (!options.playPath.empty() && options.playPath != kStandardInput)
        files.emplace_back("--play", options.playPath);
    const std::pair<const char*, std::string> outputs[] = {{"--record", options.recordPath},
                                                           {"--dump-state", options.dumpStatePath},
                                                           {"--screenshot", options.screenshotPath}};
    for (const auto& output : outputs) {
        if (!output.second.empty()) files.push_back(output);
    }
    for (size_t i = 0; i < files.size(); ++i) {
        for (size_t j = i + 1; j < files.size(); ++j) {
            if (SameFile(files[i].second, files[j].second)) {
                return std::string(files[i].first) + " and " + files[j].first +
                       " name the same file: " + files[j].second;
            }
        }
    }
    for (const auto& output : outputs) {
        std::string error;
        if (!output.second.empty() && !CheckOutputPath(output.second, &error)) return error;
    }
    return std::nullopt;
}

}  // namespace krast
