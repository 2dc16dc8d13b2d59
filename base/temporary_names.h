// The names safe writes give their temporary files, the same on every system.
#pragma once

#include <string>

#include "base/file_names.h"

namespace krast {

// A temporary file beside NAME is ".NAME.krast-" + kTemporaryUniqueLength letters or digits + ".part":
// a mark of the game's own, so that no file of the player's ("NAME.backup") is ever taken for a leftover.
// NAME is cut short, at a character's start, so that the whole name stays within the 255 bytes every
// file system takes: a file of any legal name can be written (two names alike in their first 236 bytes
// then share temporary names; the program removes leftovers only beside its own short-named files).
constexpr size_t kTemporaryUniqueLength = 6;

// What comes before and after the unique letters in the temporary names for the file named `target`.
struct TemporaryNameParts {
    std::string before;
    std::string after;
};
TemporaryNameParts TemporaryNamePartsFor(const std::string& target);

// The letters and digits the unique part is made of.
constexpr const char* kTemporaryUniqueLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

}  // namespace krast
