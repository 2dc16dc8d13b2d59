// What every file name the program makes keeps to: the longest name file systems take.
#pragma once

#include <cstddef>
#include <string>

namespace krast {

// The longest file name, in bytes, that file systems take (ext4's and most others' NAME_MAX; NTFS takes
// 255 UTF-16 units, which are never more than as many bytes).
constexpr size_t kLongestFileName = 255;

// `name` cut to at most `bytes` bytes, never inside a UTF-8 character.
std::string CutToBytes(const std::string& name, size_t bytes);

}  // namespace krast
