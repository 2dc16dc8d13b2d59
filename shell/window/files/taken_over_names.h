// The names a demo taken over is recorded to: beside the watched demo, else in the session's folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace krast {

// What a demo read from the standard input ("-") is called in the names of its takings-over: a name no
// command reads as an option, as "-" would make one ("--from-7.kdemo").
constexpr const char* kStandardInputStem = "stdin";

// Where a demo taken over at read `reads` is recorded, in the order tried: "NAME-from-READS.kdemo", then
// numbered "-2" to "-99", beside the watched demo `watched` and then in `otherFolder` (none when empty).
// NAME is the watched demo's (kStandardInputStem for "-"), cut short so that every name fits the longest
// file name. The first that is free is used.
std::vector<std::filesystem::path> TakenOverDemoNames(const std::filesystem::path& watched, uint64_t reads,
                                                      const std::filesystem::path& otherFolder);

// Why no demo taken over could be recorded when every one of `names` is taken, for the error output.
std::string NoFreeTakenOverName(const std::vector<std::filesystem::path>& names);

}  // namespace krast
