// The names a demo taken over is recorded to: beside the watched demo, else in the session's folder.
#include "shell/window/files/taken_over_names.h"

#include "base/file_names.h"
#include "demo/demo_file.h"

namespace krast {

namespace {

// Highest number a name can end in. The room kept for the number is worked out from it, so raising
// it shortens the stem instead of overrunning the file name limit.
constexpr int kLastNumber = 99;

}  // namespace

std::vector<std::filesystem::path> TakenOverDemoNames(const std::filesystem::path& watched, uint64_t reads,
                                                      const std::filesystem::path& otherFolder) {
    const bool fromStandardInput = watched == std::filesystem::path(kStandardInput);
    // An empty folder adds nothing when joined, so a demo from the standard input, or one named
    // without a folder, gives bare names relative to the current folder.
    std::vector<std::filesystem::path> folders{fromStandardInput ? std::filesystem::path()
                                                                 : watched.parent_path()};
    if (!otherFolder.empty()) folders.push_back(otherFolder);
    std::string from = "-from-";  // appended: GCC 12 at -O3 warns of an overlap in "-from-" + text
    from += std::to_string(reads);
    const std::string extension = ".kdemo";
    const size_t longestNumber = 1 + std::to_string(kLastNumber).size();  // "-99"
    // Only the demo's own name is cut, never the read count: for reads 7, "-from-7", "-99" and
    // ".kdemo" take 7 + 3 + 6 = 16 bytes of the limit.
    const std::string stem = CutToBytes(fromStandardInput ? kStandardInputStem : watched.stem().string(),
                                        kLongestFileName - from.size() - longestNumber - extension.size()) +
                             from;
    std::vector<std::filesystem::path> names;
    for (const std::filesystem::path& folder : folders) {
        names.push_back(folder / (stem + extension));
        // The unnumbered name counts as the first, so each folder gives 99 names.
        for (int n = 2; n <= kLastNumber; ++n)
            names.push_back(folder / (stem + "-" + std::to_string(n) + extension));
    }
    return names;
}

std::string NoFreeTakenOverName(const std::vector<std::filesystem::path>& names) {
    if (names.empty()) return "no name to record it to";
    // Relies on the order built above: the front is the first folder's unnumbered name, the back
    // the last folder's "-99".
    return "every name from " + names.front().string() + " to " + names.back().string() +
           " is taken; move some of those demos elsewhere to take over again";
}

}  // namespace krast
