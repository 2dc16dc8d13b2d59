// A verdict on a demo that anyone can check: what its replay shows, in a block that is the same, byte for
// byte, on every system and on the page.
#pragma once

#include <string>
#include <vector>

#include "demo/run_report.h"
#include "game/game.h"

namespace krast {

// The block: `checker` (the program and version), the demo's reads and ticks, how each game ended, the
// deepest floor, the game time to the first ending, the demo's notes as written, and the SHA-256 of the
// final state dump's compact JSON.
std::string RunVerdict(const std::string& checker, const RunReport& report,
                       const std::vector<std::string>& notes, const Game& finalGame);

}  // namespace krast
