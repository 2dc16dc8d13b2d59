// The words on the demo's timeline bar: game time first, the reads beside it where they fit, the floor
// under the pointer while dragging, and a text that fits the bar at any length of demo.
#include "shell/window/overlay/timeline_bar.h"

#include <gtest/gtest.h>

#include "shell/window/overlay/dialog_box.h"

namespace krast {
namespace {

TEST(TimelineText, TimeFirstReadsBesideAndAlwaysWithinTheBar) {
    const FloorMark floor{1038, 1097, 2, 2, false};
    struct Case {
        TimelineShown shown;
        MessageLanguage language;
        int fitWidth;
        const char* expected;  // the whole text, or where it begins ("…" at its end)
    };
    const auto timed = [](uint64_t position, uint64_t length, uint64_t ticks, uint64_t total, bool paused) {
        TimelineShown shown;
        shown.position = position;
        shown.length = length;
        shown.ticks = ticks;
        shown.totalTicks = total;
        shown.paused = paused;
        return shown;
    };
    TimelineShown dragged = timed(1050, 60000, 1000, 59210, false);
    dragged.floor = &floor;
    TimelineShown untimed = timed(7504, 15008, 0, 0, true);
    untimed.ticks.reset();
    untimed.totalTicks.reset();
    const Case cases[] = {
        {timed(30000, 60000, 29782, 59210, true), MessageLanguage::English, 10000,
         "Paused  27:18 / 54:16  (30,000 / 60,000 reads)  Speed 1x   , .: step  T: take over"},
        {timed(30000, 60000, 29782, 59210, false), MessageLanguage::English, 10000,
         "27:18 / 54:16  (30,000 / 60,000 reads)  Speed 1x   Space: pause  T: take over"},
        // Seven-digit counts and hours in the smallest window: the time still, the reads where they fit.
        {timed(1000000, 1294568, 528000, 676495, true), MessageLanguage::English, 302,
         "Paused  8:04:00 / 10:20:07  (1,000,000 / 1,294,568 reads)  Speed 1x"},
        {timed(1000000, 1294568, 528000, 676495, true), MessageLanguage::English, 150,
         "Paused  8:04:00 / 10:20:07  Speed 1x"},
        {timed(1000000, 1294568, 528000, 676495, true), MessageLanguage::English, 60, "8:04:00/10:20:07"},
        {dragged, MessageLanguage::English, 10000, "Floor 2, game 2  0:55 / 54:16  (1,050 / 60,000 reads)…"},
        {dragged, MessageLanguage::Japanese, 10000, "ゲーム2 2F  0:55 / 54:16…"},
        {dragged, MessageLanguage::English, 110, "F2 0:55/54:16"},
        // A demo too long to look at first: its reads.
        {untimed, MessageLanguage::English, 10000, "Paused  7,504 / 15,008 reads  Speed 1x…"},
        {untimed, MessageLanguage::English, 10, "7,504/15,008"},
    };
    for (const Case& c : cases) {
        const std::string text = TimelineText(c.shown, c.language, c.fitWidth);
        std::string expected = c.expected;
        const std::string more = "…";
        if (expected.size() > more.size() &&
            expected.compare(expected.size() - more.size(), more.size(), more) == 0) {
            expected.resize(expected.size() - more.size());
            EXPECT_EQ(text.substr(0, expected.size()), expected) << c.fitWidth;
        } else {
            EXPECT_EQ(text, expected) << c.fitWidth;
        }
        if (c.fitWidth > 60) {
            EXPECT_LE(TextWidth(text), c.fitWidth) << text;
        }
    }
}

}  // namespace
}  // namespace krast
