// The random generator and the 16-bit helpers.
#include "game/random.h"

#include <gtest/gtest.h>

namespace krast {
namespace {

TEST(Random, FirstNumbersFromTheStartState) {
    Random random;
    for (int expected : {41, 18467, 6334, 26500, 19169}) EXPECT_EQ(random.NextRandom(), expected);
    EXPECT_EQ(random.draws, 5u);
}

// The state after n steps of state * 214013 + 2531011 (mod 2^32), found by composing the step with itself
// (square and multiply) instead of stepping n times: a second road to the same numbers.
uint32_t StateAfter(uint32_t state, uint64_t n) {
    uint32_t multiplier = 1, increment = 0;  // n steps so far: x * multiplier + increment
    uint32_t stepMultiplier = 214013u, stepIncrement = 2531011u;  // 2^k steps
    for (; n > 0; n >>= 1) {
        if (n & 1) {
            multiplier *= stepMultiplier;
            increment = increment * stepMultiplier + stepIncrement;
        }
        stepIncrement = stepIncrement * stepMultiplier + stepIncrement;
        stepMultiplier *= stepMultiplier;
    }
    return state * multiplier + increment;
}

TEST(Random, FarDrawsFollowTheFormula) {
    for (uint32_t start : {1u, 0x80000000u, 0xFFFFFFFFu}) {
        for (uint64_t n : {1u, 2u, 1000u, 1000000u}) {
            Random random;
            random.state = start;
            int16_t last = 0;
            for (uint64_t i = 0; i < n; ++i) last = random.NextRandom();
            const uint32_t state = StateAfter(start, n);
            EXPECT_EQ(random.state, state) << "from " << start << " after " << n << " draws";
            EXPECT_EQ(last, static_cast<int16_t>(state >> 16 & 32767)) << "from " << start << " after " << n;
        }
    }
    // Worked out apart from this code, from the formula: a million draws from the start state.
    Random random;
    int16_t last = 0;
    for (int i = 0; i < 1000000; ++i) last = random.NextRandom();
    EXPECT_EQ(random.state, 0xB1877941u);
    EXPECT_EQ(last, 12679);
}

TEST(Random, StateWrapsModulo32Bits) {
    Random random;
    random.state = 0xFFFFFFFFu;
    random.NextRandom();
    EXPECT_EQ(random.state, static_cast<uint32_t>(0xFFFFFFFFull * 214013u + 2531011u));
}

TEST(SixteenBitHelpers, SignAndAbs) {
    struct Case {
        int16_t value, sign, abs;
    };
    for (Case c : {Case{-5, -1, 5}, Case{0, 0, 0}, Case{7, 1, 7}, Case{-127, -1, 127}, Case{127, 1, 127}}) {
        EXPECT_EQ(Sign16(c.value), c.sign) << c.value;
        EXPECT_EQ(Abs16(c.value), c.abs) << c.value;
    }
}

}  // namespace
}  // namespace krast
