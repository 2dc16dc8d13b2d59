// The longest session there is to continue: a saved session holding more key reads than a year of play
// is refused when it is loaded, before a replay that would take hours starts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "demo/demo_file.h"

namespace krast {

// A year of 55 ms ticks (31,557,600 s / 0.055 s), rounded up.
constexpr uint64_t kTicksInAYear = 573'774'546;
// Key reads a tick may take, counted generously: the game reads the keys at most three times between
// two frames (the reference games), a read in a loop without frames waits for the next tick unless a
// held key changes, and a player changes the held keys a few times a second at most.
constexpr uint64_t kMostReadsPerTick = 4;
constexpr uint64_t kMostSessionReads = kTicksInAYear * kMostReadsPerTick;

// The session file at `path` as LoadDemo reads it, refused at the line where its counts pass
// kMostSessionReads ("PATH: line N: ... more than a year of play").
std::optional<Demo> LoadSessionDemo(const std::string& path, std::string* error);

}  // namespace krast
