// The solver's player: from the whole game state (hidden traps and the boss included), what the hero does
// next.
#pragma once

#include <cstdint>
#include <random>

#include "game/game_state.h"

namespace krast::solver {

// One decision, taken at the start of a player turn. Face and Use may take a few key passes that spend no
// turn. Rest lets one turn pass without moving.
enum class IntentKind : uint8_t { Move, Face, Attack, Use, Rest };

struct Intent {
    IntentKind kind = IntentKind::Rest;
    int16_t dir = 0;   // Move, Face: a Direction
    int16_t item = 0;  // Use: an inventory slot
};

// How bold the player is; the search varies it between attempts.
struct Temper {
    int healPercent = 40;         // drink a herb below this share of maxLife
    int huntBudgetPercent = 100;  // scales the life the player is willing to spend on a hunt
    int restPercent = 60;         // with no herb, rest below this share of maxLife while no monster is near
    int dawdlePercent = 2;        // the chance of letting a turn pass on the way, which lets the monsters
                                  // draw other numbers: attempts from one floor differ by it
};

// The next intent for the game as it stands at the start of a player turn. `rng` breaks ties between
// equally short paths, so that attempts differ.
Intent ChooseIntent(const GameState& s, const Temper& temper, std::mt19937& rng);

}  // namespace krast::solver
