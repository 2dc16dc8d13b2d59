// The status lines drawn while frames are unseen, in the parts whose values changed: the very picture and
// text cursor a whole drawing makes, through wide numbers, colour changes and drawings over them.
#include "game/status_lines.h"

#include <gtest/gtest.h>

#include <functional>

#include "screen/primitives.h"
#include "screen_test_pictures.h"

namespace krast {
namespace {

class StatusLinesTest : public ::testing::Test {
  protected:
    Pictures pictures = test::CoordinatePictures();
    Screen seen = test::ScreenOver(pictures);    // drawn whole every time
    Screen unseen = test::ScreenOver(pictures);  // drawn as while nobody sees it
    GameState s;
};

TEST_F(StatusLinesTest, DrawnInPartsTheyMakeWhatAWholeDrawingMakes) {
    struct Change {
        const char* name;
        std::function<void(GameState&)> apply;
        int16_t textColor = 15;
        bool drawnOver = false;  // another drawing goes over them first
    };
    const Change changes[] = {
        {"the first drawing", [](GameState&) {}},
        {"nothing changed", [](GameState&) {}},
        {"food one less", [](GameState& g) { g.food = 99; }},
        {"life and its most", [](GameState& g) { g.life = 12, g.maxLife = 20; }},
        {"experience and the next level's", [](GameState& g) { g.exp = 4, g.nextExp = 10; }},
        {"floor", [](GameState& g) { g.floorNo = 2; }},
        {"attack, defence and keys", [](GameState& g) { g.attack = 2, g.defense = 3, g.keys = 1; }},
        {"an item's count", [](GameState& g) { g.inventory[2] = 7; }},
        {"another item selected", [](GameState& g) { g.selectedItem = 3; }},
        {"the text colour", [](GameState&) {}, 5},
        {"white again, with the food", [](GameState& g) { g.food = 98; }},
        {"experience past its room", [](GameState& g) { g.exp = 12345; }},
        {"experience back in it", [](GameState& g) { g.exp = 5; }},
        {"a count past its room, over its frame", [](GameState& g) { g.inventory[4] = 100; }},
        {"the count back in it", [](GameState& g) { g.inventory[4] = 9; }},
        {"the widest count, over the next", [](GameState& g) { g.keys = -32768; }},
        {"keys back", [](GameState& g) { g.keys = 0; }},
        {"a negative number in its room", [](GameState& g) { g.food = -99; }},
        {"one past it", [](GameState& g) { g.food = -100; }},
        {"food back", [](GameState& g) { g.food = 50; }},
        {"the first item selected", [](GameState& g) { g.selectedItem = 0; }},
        {"drawn over, then the life", [](GameState& g) { g.life = 11; }, 15, true},
        {"drawn over, nothing changed", [](GameState&) {}, 15, true},
    };
    // Looked at after every change, then only after every third: what waits for a look is drawn over what
    // the picture holds from before several changes.
    for (const int lookEvery : {1, 3}) {
        SCOPED_TRACE(lookEvery);
        s = GameState{};
        s.floorNo = 1;
        s.life = s.maxLife = 10;
        s.food = s.maxFood = 100;
        s.attack = 1;
        s.nextExp = 5;
        s.inventory = {1, 0, 2, 0, 3};
        int changed = 0;
        for (const Change& change : changes) {
            SCOPED_TRACE(change.name);
            change.apply(s);
            for (Screen* screen : {&seen, &unseen}) {
                if (change.drawnOver) FillBox(*screen, 100, 150, 300, 190, 3);
                screen->textColor = change.textColor;
                screen->textCol = 7;  // where some other print left the cursor
                screen->textRow = 3;
            }
            DrawStatusLines(seen, s, false);
            DrawStatusLines(unseen, s, true);
            EXPECT_EQ(unseen.textCol, seen.textCol);
            EXPECT_EQ(unseen.textRow, seen.textRow);
            // Unseen, the drawing may wait for a look at the picture (the game's key reads and frames).
            if (++changed % lookEvery != 0 && &change != &changes[std::size(changes) - 1]) continue;
            DrawDeferredTiles(unseen);
            EXPECT_FALSE(DrawingPutOff(unseen));
            EXPECT_TRUE(unseen.Buffer().Pixels() == seen.Buffer().Pixels());
            EXPECT_EQ(unseen.textCol, seen.textCol) << "a look leaves the cursor where the game has it";
            EXPECT_EQ(unseen.textRow, seen.textRow);
            EXPECT_EQ(unseen.textColor, change.textColor);
        }
    }
}

}  // namespace
}  // namespace krast
