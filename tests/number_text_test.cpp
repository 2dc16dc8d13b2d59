// The status lines' numbers: exactly what printf's "%*d" writes, for every 16-bit value and width used.
#include "game/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace krast {
namespace {

TEST(NumberText, WritesWhatPrintfWritesForEverySixteenBitValue) {
    for (int width : {0, 2, 3, 4}) {
        for (int value = INT16_MIN; value <= INT16_MAX; ++value) {
            char expected[32];
            std::snprintf(expected, sizeof expected, "%*d", width, value);
            char text[32];
            const std::string written(text, AppendNumber(text, value, width));
            ASSERT_EQ(written, expected) << "width " << width;
        }
    }
    char text[32];
    EXPECT_EQ(std::string(text, AppendNumber(AppendText(text, "LIFE "), 7, 3)), "LIFE   7");
}

}  // namespace
}  // namespace krast
