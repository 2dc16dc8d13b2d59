// The search for a line of play from the title screen to the ending: play, and on a death replay a
// recorded prefix and try again from there, backing up a floor when a floor keeps failing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/solver/bot_host.h"

namespace krast::solver {

struct Attempt {
    RunEnd end;
    int16_t deepest;
    std::vector<uint8_t> record;
    std::vector<FloorStart> floorStarts;
};

// Plays one game from program start with the solver's host.
Attempt PlayAttempt(const BotOptions& options);

struct SearchLimits {
    int triesPerFloor = 6;
    double maxSeconds = 3600;
    bool traceEnds = false;
    int firstTitlePolls = 0;  // polls at the title screen of the first attempt; later restarts add one each
};

struct SearchResult {
    std::vector<uint8_t> masks;  // the winning line, up to the ending's key-press wait
    int attempts = 0;
    double seconds = 0;
};

// Searches until a line reaches the ending or the time runs out; `progress` gets one line per attempt.
std::optional<SearchResult> SearchForEnding(const SearchLimits& limits,
                                            const std::function<void(const std::string&)>& progress);

}  // namespace krast::solver
