// The state dump: every field of the game state and the run's log, as one JSON object.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "game/game.h"

namespace krast {

nlohmann::json StateDump(const GameState& s, const RunLog& log);

// Writes the dump to `path` through a temporary file, so a failed write leaves nothing half-written.
bool WriteStateDump(const GameState& s, const RunLog& log, const std::string& path, std::string* error);

}  // namespace krast
