// The game's own pseudo-random generator and the two small 16-bit helpers.
#pragma once

#include <cstdint>

namespace krast {

// A linear congruential generator with fixed constants: the same state always gives the same floors.
struct Random {
    uint32_t state = 1;
    uint64_t draws = 0;  // how many numbers have been drawn; not part of the game

    // Returns 0 to 32767 and advances the state.
    int16_t NextRandom() {
        state = state * 214013u + 2531011u;
        ++draws;
        return static_cast<int16_t>((state >> 16) & 32767u);
    }
};

inline int16_t Abs16(int16_t v) {
    return static_cast<int16_t>(v < 0 ? -v : v);
}

inline int16_t Sign16(int16_t v) {
    return static_cast<int16_t>((v > 0) - (v < 0));
}

}  // namespace krast
