// The play screen: the 9 by 9 view, the minimap, the status lines and the item bar.
#include "game/play_screen.h"

#include <array>

#include "game/game_calls.h"
#include "game/status_lines.h"
#include "screen/deferred_tiles.h"
#include "screen/primitives.h"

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

    DrawStatusLines(screen, s, deferring);
}

void DrawPlayScreen(Game& game) {
    DrawPlayScreenPicture(game);
    WaitFrame(game);
}

}  // namespace krast
