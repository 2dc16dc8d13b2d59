// The random generator and the 16-bit helpers.
#include <gtest/gtest.h>

#include "game/random.h"

namespace krast {
namespace {

TEST(Random, FirstNumbersFromTheStartState) {
    Random random;
    for (int expected : {41, 18467, 6334, 26500, 19169}) EXPECT_EQ(random.NextRandom(), expected);
    EXPECT_EQ(random.draws, 5u);
}

TEST(Random, StaysWithinFifteenBitsOverAFullStateCycleSample) {
    Random random;
    random.state = 0xFFFFFFFFu;
    for (int i = 0; i < 200000; ++i) {
        int16_t r = random.NextRandom();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
        ASSERT_LT(r % 6, 6);
    }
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
