// Figures of a finished line of play: the hero at each floor's start and how the boss was beaten.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace krast::solver {

struct FloorFigures {
    int16_t floorNo;
    size_t firstRead;  // key reads taken before the floor's first player turn
    int16_t life, maxLife, attack, defense, exp, level;
    bool leftByPit = false;  // fell through a pit trap instead of taking the down stairway
};

struct BossFigures {
    int meleeBlows = 0;     // blows that hurt the boss
    int missileHits = 0;    // missiles that hurt the boss
    bool revealed = false;  // whether the revealing potion was used on the last floor
    int heroLifeLost = 0;   // life lost on the last floor while the boss lived
};

struct RunFigures {
    std::vector<FloorFigures> floors;
    BossFigures boss;
    size_t reads = 0;
    int16_t endFloor = 0;
};

// Replays `masks` headless and gathers the figures.
RunFigures MeasureRun(const std::vector<uint8_t>& masks);

std::string FormatFigures(const RunFigures& figures);

}  // namespace krast::solver
