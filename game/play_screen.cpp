// The play screen: the 9 by 9 view, the minimap, the status lines and the item bar.
#include "game/play_screen.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "game/game_calls.h"
#include "game/number_text.h"
#include "screen/deferred_tiles.h"
#include "screen/primitives.h"
#include "screen/text_console.h"

namespace krast {

namespace {

constexpr int kViewLeft = 16, kViewTop = 8;
constexpr int kItemBarLeft = 120, kItemBarTop = 160, kItemBarPitch = 24;

// Where the view's tiles go: drawn at once, or put off while frames are unseen. Chosen once a picture, so
// that each cell's tiles go there inline.
struct TilesDrawnNow {
    Screen& screen;
    void Add(int32_t tile, int16_t x, int16_t y) { DrawTileOrWhiteSquare(screen, tile, x, y); }
};
struct TilesPutOff {
    Screen& screen;
    void Add(int32_t tile, int16_t x, int16_t y) { DeferTile(screen, tile, x, y); }
};

// Draws one cell of the view from its object and terrain codes (kWhiteSquare: a white square); returns its
// minimap colour.
template <typename Tiles>
int16_t DrawViewCell(Tiles& tiles, int16_t o, int16_t t, bool bossShown, int16_t screenX, int16_t screenY) {
    if (o == Flash) {
        tiles.Add(DeferredTiles::kWhiteSquare, screenX, screenY);
    } else if (o >= 1 && o <= 3) {
        tiles.Add(o, screenX, screenY);
    } else {
        tiles.Add(t, screenX, screenY);
        if (o != Empty && (bossShown || o != MonsterBase + kBossType)) tiles.Add(o, screenX, screenY);
    }
    int16_t colour = o == Wall ? 2 : 0;
    if (t == LockedStairway || t == OpenStairway) colour = 14;
    return colour;
}

using MinimapBlock = std::array<int16_t, 9 * 9>;

// The 9 by 9 view around the hero, row by row; `minimap` gets its cells' minimap colours (kLeavePixel beyond
// the map's edge).
template <typename Tiles>
void DrawView(const GameState& s, Tiles& tiles, MinimapBlock& minimap) {
    const int left = s.playerX - 4, top = s.playerY - 4;
    const bool bossShown = s.revealed == 1;
    for (int r = 0; r < 9; ++r) {
        const int y = top + r;
        const auto screenY = static_cast<int16_t>(kViewTop + 16 * r);
        for (int k = 0; k < 9; ++k) {
            const int x = left + k;
            const auto screenX = static_cast<int16_t>(kViewLeft + 16 * k);
            int16_t& colour = minimap[static_cast<size_t>(r * 9 + k)];
            if (InsideMap(x, y)) {
                colour =
                    DrawViewCell(tiles, s.objectMap[x][y], s.terrainMap[x][y], bossShown, screenX, screenY);
            } else {  // beyond the map's edge: rock, and no minimap pixel
                tiles.Add(Wall, screenX, screenY);
                colour = kLeavePixel;
            }
        }
    }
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
    *AppendNumber(text, value, 2) = '\0';
    PrintAt(screen, column, 23, text);
}

// The status lines and the item bar's counters and frames: the text rows from 21 (which the widest numbers
// wrap past) and the frames from y = 158.
constexpr int kStatusTop = 158;

using StatusValues = std::array<int16_t, KeptDrawing::kMaxInputs>;

// Everything the status lines are drawn from.
StatusValues StatusValuesOf(const GameState& s, int16_t textColor) {
    StatusValues values{s.floorNo, s.life,   s.maxLife, s.food, s.maxFood,      s.exp,
                        s.nextExp, s.attack, s.defense, s.keys, s.selectedItem, textColor};
    static_assert(12 + kItemKinds <= KeptDrawing::kMaxInputs);
    std::copy(s.inventory.begin(), s.inventory.end(), values.begin() + 12);
    return values;
}

void DrawStatusLines(Game& game) {
    const GameState& s = game.state;
    Screen& screen = game.screen;
    char line[64];
    *AppendNumber(AppendText(line, "FLOOR    "), s.floorNo, 2) = '\0';
    PrintAt(screen, 3, 21, line);
    PrintRatio(screen, 22, "LIFE ", s.life, s.maxLife, 3);
    PrintRatio(screen, 23, "FOOD ", s.food, s.maxFood, 3);
    PrintRatio(screen, 24, "EXP. ", s.exp, s.nextExp, 4);

    PrintCounter(screen, 16, s.attack);
    PrintCounter(screen, 19, s.defense);
    PrintCounter(screen, 22, s.keys);
    for (int i = 0; i < kItemKinds; ++i) {
        PrintCounter(screen, 25 + 3 * i, s.inventory[i]);
        const int px = 192 + 24 * i;
        FrameBox(screen, static_cast<int16_t>(px - 2), 158, static_cast<int16_t>(px + 17), 185,
                 s.selectedItem == i ? 2 : 1);
    }
}

}  // namespace

void FillMinimapCell(Screen& screen, int x, int y, int16_t colour) {
    FillPixel(screen, kMinimapLeft + x, kMinimapTop + y, colour);
}

void DrawFloorFrame(Game& game) {
    Screen& screen = game.screen;
    FillBox(screen, 0, 0, kScreenWidth, kScreenHeight, 1);
    FrameBox(screen, kMinimapLeft, kMinimapTop, kMinimapLeft + kMapSize, kMinimapTop + kMapSize, 2);
    for (int i = 0; i < 8; ++i) {
        DrawTile(screen, itemBarTiles[i], static_cast<int16_t>(kItemBarLeft + kItemBarPitch * i),
                 kItemBarTop);
    }
}

void DrawPlayScreenPicture(Game& game) {
    const GameState& s = game.state;
    Screen& screen = game.screen;
    // Unseen frames (a quick replay): the view is drawn wholly at every turn, so it waits for a look.
    const bool deferring = game.platform.FramesUnseen();
    // The minimap's pixels of the view's cells, drawn as one block after the view (the two do not meet).
    MinimapBlock minimap;
    if (deferring) {
        BeginDeferredTiles(screen, kViewLeft, kViewTop, kViewLeft + 9 * 16, kViewTop + 9 * 16);
        TilesPutOff tiles{screen};
        DrawView(s, tiles, minimap);
    } else {
        DrawDeferredTiles(screen);
        TilesDrawnNow tiles{screen};
        DrawView(s, tiles, minimap);
    }
    FillPixelBlock(screen, kMinimapLeft + s.playerX - 4, kMinimapTop + s.playerY - 4, 9, 9, minimap.data());

    SelectTextColor(screen, s.poisoned == 1 ? 5 : 15);
    if (s.food == 0) SelectTextColor(screen, 2);
    if (s.life <= 1) SelectTextColor(screen, 4);

    FillMinimapCell(screen, s.playerX, s.playerY, 15);

    // Unseen frames: the status lines, drawn from the same values over an untouched picture, are skipped.
    const StatusValues values = StatusValuesOf(s, screen.textColor);
    KeptDrawing& kept = screen.kept;
    if (deferring && kept.valid && kept.inputs == values) {
        screen.textCol = kept.textCol;
        screen.textRow = kept.textRow;
        return;
    }
    DrawStatusLines(game);
    if (deferring) {
        kept = {true, 0, kStatusTop, kScreenWidth, kScreenHeight, values, screen.textCol, screen.textRow};
    }
}

void DrawPlayScreen(Game& game) {
    DrawPlayScreenPicture(game);
    WaitFrame(game);
}

}  // namespace krast
