// The status lines and the item bar's counters and frames, drawn whole or, while unseen, in the parts that
// changed.
#include "game/status_lines.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "game/number_text.h"
#include "screen/primitives.h"
#include "screen/text_console.h"

namespace krast {

namespace {

// They take the text rows from 21 (which the widest numbers wrap past) and the frames from y = 158.
constexpr int kStatusTop = 158;

// Everything they are drawn from, each value at its place below.
using StatusValues = std::array<int16_t, KeptDrawing::kMaxInputs>;
enum StatusValue : size_t {
    kFloorNo,
    kLife,
    kMaxLife,
    kFood,
    kMaxFood,
    kExp,
    kNextExp,
    kAttack,
    kDefense,
    kKeys,
    kSelectedItem,
    kTextColor,
    kInventory,  // kItemKinds counts from here
};
static_assert(kInventory + kItemKinds <= KeptDrawing::kMaxInputs);

StatusValues StatusValuesOf(const GameState& s, int16_t textColor) {
    StatusValues values{s.floorNo, s.life,   s.maxLife, s.food, s.maxFood,      s.exp,
                        s.nextExp, s.attack, s.defense, s.keys, s.selectedItem, textColor};
    std::copy(s.inventory.begin(), s.inventory.end(), values.begin() + kInventory);
    return values;
}

// The room each number is printed in (right-aligned; a longer one takes the room it needs).
constexpr int kFloorWidth = 2, kRatioWidth = 3, kExpWidth = 4, kCounterWidth = 2;

// The most and the least each value may be for every number to fit its room (right-aligned in `width`
// characters: below 10^width, and above -10^(width-1) for the minus sign); the values that are no number
// printed may be anything.
struct Rooms {
    std::array<int16_t, KeptDrawing::kMaxInputs> most, least;
};
constexpr Rooms RoomsOfTheNumbers() {
    Rooms rooms{};
    rooms.most.fill(INT16_MAX);
    rooms.least.fill(INT16_MIN);
    const auto room = [&rooms](size_t i, int width) {
        int limit = 1;
        for (int w = 0; w < width; ++w) limit *= 10;
        rooms.most[i] = static_cast<int16_t>(limit - 1);
        rooms.least[i] = static_cast<int16_t>(-limit / 10 + 1);
    };
    room(kFloorNo, kFloorWidth);
    for (size_t i : {kExp, kNextExp}) room(i, kExpWidth);
    for (size_t i : {kLife, kMaxLife, kFood, kMaxFood}) room(i, kRatioWidth);
    for (size_t i : {kAttack, kDefense, kKeys}) room(i, kCounterWidth);
    for (int i = 0; i < kItemKinds; ++i) room(kInventory + static_cast<size_t>(i), kCounterWidth);
    return rooms;
}
constexpr Rooms kRooms = RoomsOfTheNumbers();

// Whether every number fits its room: the parts of the status lines then never meet, whatever the values.
bool InTheirRooms(const StatusValues& v) {
    unsigned outside = 0;  // one loop without branches over every value
    for (size_t i = 0; i < v.size(); ++i)
        outside |=
            static_cast<unsigned>(v[i] > kRooms.most[i]) | static_cast<unsigned>(v[i] < kRooms.least[i]);
    return outside == 0;
}

// Prints "LABEL value/most" with each number right-aligned in `width`.
void PrintRatio(Screen& screen, int row, std::string_view label, int value, int most, int width) {
    char line[64];
    char* end = AppendNumber(AppendText(line, label), value, width);
    *end++ = '/';
    *AppendNumber(end, most, width) = '\0';
    PrintAt(screen, 3, row, line);
}

void PrintCounter(Screen& screen, int column, int value) {
    char text[16];
    *AppendNumber(text, value, kCounterWidth) = '\0';
    PrintAt(screen, column, 23, text);
}

// Draws them from `v`; with `drawn` (what the picture holds of them, its parts apart), only the parts whose
// values differ from it. Each part is drawn from its own values alone.
void Draw(Screen& screen, const StatusValues& v, const StatusValues* drawn) {
    const auto differs = [&](std::initializer_list<size_t> values) {
        return !drawn ||
               std::any_of(values.begin(), values.end(), [&](size_t i) { return (*drawn)[i] != v[i]; });
    };
    const bool recoloured = differs({kTextColor});
    if (recoloured || differs({kFloorNo})) {
        char line[64];
        *AppendNumber(AppendText(line, "FLOOR    "), v[kFloorNo], kFloorWidth) = '\0';
        PrintAt(screen, 3, 21, line);
    }
    if (recoloured || differs({kLife, kMaxLife}))
        PrintRatio(screen, 22, "LIFE ", v[kLife], v[kMaxLife], kRatioWidth);
    if (recoloured || differs({kFood, kMaxFood}))
        PrintRatio(screen, 23, "FOOD ", v[kFood], v[kMaxFood], kRatioWidth);
    if (recoloured || differs({kExp, kNextExp}))
        PrintRatio(screen, 24, "EXP. ", v[kExp], v[kNextExp], kExpWidth);

    if (recoloured || differs({kAttack})) PrintCounter(screen, 16, v[kAttack]);
    if (recoloured || differs({kDefense})) PrintCounter(screen, 19, v[kDefense]);
    if (recoloured || differs({kKeys})) PrintCounter(screen, 22, v[kKeys]);
    for (int i = 0; i < kItemKinds; ++i) {
        const size_t count = kInventory + static_cast<size_t>(i);
        if (recoloured || differs({count})) PrintCounter(screen, 25 + 3 * i, v[count]);
        // A frame is drawn from whether its item is the one selected.
        const bool selected = v[kSelectedItem] == i;
        if (!drawn || ((*drawn)[kSelectedItem] == i) != selected) {
            const int px = 192 + 24 * i;
            FrameBox(screen, static_cast<int16_t>(px - 2), kStatusTop, static_cast<int16_t>(px + 17), 185,
                     selected ? 2 : 1);
        }
    }
}

// The part put off, drawn over what the picture holds, with the colour it was put off in; the cursor and
// colour the game has now stay.
void DrawPendingStatus(Screen& screen) {
    KeptDrawing& kept = screen.kept;
    if (!kept.pending) return;
    kept.pending = false;  // before drawing: the draws below must not come back here
    const StatusValues drawn = kept.inputs, values = kept.pendingInputs;
    const int16_t wholeCol = kept.textCol, wholeRow = kept.textRow;
    const int16_t col = screen.textCol, row = screen.textRow, colour = screen.textColor;
    screen.textColor = values[kTextColor];
    Draw(screen, values, &drawn);
    screen.textCol = col;
    screen.textRow = row;
    screen.textColor = colour;
    kept = {true, 0, kStatusTop, kScreenWidth, kScreenHeight, values, wholeCol, wholeRow};
}

}  // namespace

void DrawStatusLines(Screen& screen, const GameState& s, bool unseen) {
    const StatusValues values = StatusValuesOf(s, screen.textColor);
    KeptDrawing& kept = screen.kept;
    if (!unseen) {
        Draw(screen, values, nullptr);
        return;
    }
    if (kept.valid && InTheirRooms(kept.inputs) && InTheirRooms(values)) {
        // Put off until the picture is looked at or drawn over there: the parts whose values differ from
        // what it holds. Where a whole drawing would leave the cursor: the same for any values that fit.
        kept.pending = values != kept.inputs;
        kept.pendingInputs = values;
        kept.drawPending = DrawPendingStatus;
        screen.textCol = kept.textCol;
        screen.textRow = kept.textRow;
        return;
    }
    Draw(screen, values, nullptr);  // a part put off is drawn first, beneath (BeforeDrawing)
    kept = {true, 0, kStatusTop, kScreenWidth, kScreenHeight, values, screen.textCol, screen.textRow};
}

}  // namespace krast
