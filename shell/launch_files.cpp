// The files named on the command line, checked before the game starts.
#include "shell/launch_files.h"

#include <filesystem>
#include <utility>
#include <vector>

#include "base/safe_file_write.h"
#include "demo/demo_file.h"

namespace krast {

// Checks the paths from the command line in two stages and returns the first problem as a message,
// or nothing if there is none. First no two options may name the same file, so that an output
// cannot overwrite the demo being played or another output. Then each output path must pass
// CheckOutputPath. Empty paths are options not given, and "-" is a stream, so both are left out.
std::optional<std::string> CheckLaunchFiles(const LaunchOptions& options) {
    std::vector<std::pair<const char*, std::string>> files;
    if (!options.playPath.empty() && options.playPath != kStandardInput)
        files.emplace_back("--play", options.playPath);
    const std::pair<const char*, std::string> outputs[] = {
        {"--record", options.recordPath},         {"--dump-state", options.dumpStatePath},
        {"--screenshot", options.screenshotPath}, {"--report", options.reportPath},
        {"--video", options.videoPath},           {"--speech-log", options.speechLogPath}};
    for (const auto& output : outputs) {
        if (!output.second.empty() && output.second != kStandardInput) files.push_back(output);
    }
    for (size_t i = 0; i < files.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a file with itself; the demo comes
        // first in the list, so it is held against each output.
        for (size_t j = i + 1; j < files.size(); ++j) {
            if (SameFile(files[i].second, files[j].second)) {
                return std::string(files[i].first) + " and " + files[j].first +
                       " name the same file: " + files[j].second;
            }
        }
    }
    // The demo read from "-" is the standard input's file, whatever names it.
    if (options.playPath == kStandardInput) {
        // A demo from "-" is not in the list above, so its clashes need this separate pass.
        for (const auto& [option, path] : outputs) {
            if (!path.empty() && NamesStandardInput(path))
                return std::string("--play - and ") + option + " name the same file: " + path;
        }
    }
    for (const auto& output : outputs) {
        std::string error;
        if (output.second.empty() || output.second == kStandardInput) continue;
        if (!CheckOutputPath(output.second, &error)) return error;
    }
    return std::nullopt;
}

}  // namespace krast
