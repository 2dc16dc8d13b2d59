// The play screen: the 9 by 9 view, the minimap, the status lines and the item bar.
#include "game/play_screen.h"

#include <array>
#include <cstring>

#include "game/game_calls.h"
#include "game/status_lines.h"
#include "screen/deferred_tiles.h"
#include "screen/primitives.h"

namespace krast {

namespace {

constexpr int kViewLeft = 16, kViewTop = 8;
constexpr int kItemBarLeft = 120, kItemBarTop = 160, kItemBarPitch = 24;

// The view's tiles, drawn at once.
struct TilesDrawnNow {
    Screen& screen;
    void Add(int32_t tile, int16_t x, int16_t y) { DrawTileOrWhiteSquare(screen, tile, x, y); }
};

// Draws one cell of the view from its object and terrain codes (kWhiteSquare: a white square).
void DrawViewCell(TilesDrawnNow& tiles, int16_t o, int16_t t, bool bossShown, int16_t screenX,
                  int16_t screenY) {
    if (o == Flash) {
        tiles.Add(DeferredTiles::kWhiteSquare, screenX, screenY);
    } else if (o >= 1 && o <= 3) {
        tiles.Add(o, screenX, screenY);
    } else {
        tiles.Add(t, screenX, screenY);
        if (o != Empty && (bossShown || o != MonsterBase + kBossType)) tiles.Add(o, screenX, screenY);
    }
}

// The first tile a cell draws covers its square wholly, so the cell's pixels are the same whatever was
// beneath (a terrain code beyond the tile sheet draws nothing).
bool CellCoversItsSquare(int16_t o, int16_t t) {
    return o == Flash || (o >= 1 && o <= 3) || (t >= 0 && t < 32);
}

int16_t MinimapColour(int16_t o, int16_t t) {
    int16_t colour = o == Wall ? 2 : 0;
    if (t == LockedStairway || t == OpenStairway) colour = 14;
    return colour;
}

using MinimapBlock = std::array<int16_t, 9 * 9>;
using ViewCodes = std::array<int16_t, DeferredTiles::kMaxCodes>;
// Where a view's codes are: the cell k columns right and r rows down of its top left, column by column
// (as the maps hold them); then whether the boss shows.
// Each set has room to 88, so that a loop over it goes in whole blocks of eight.
constexpr size_t kCells = 88, kObjects = 0, kTerrains = kCells, kBossShown = 2 * kCells;
constexpr size_t CellIndex(int k, int r) {
    return static_cast<size_t>(k * 9 + r);
}

// The codes of the 9 by 9 view around the hero (beyond the map's edge: rock, as a wall object draws it),
// and its minimap colours, row by row (kLeavePixel beyond the map's edge). False when a cell's tiles would
// leave some of its square as it was.
bool GatherViewAtTheEdge(const GameState& s, ViewCodes& codes, MinimapBlock& minimap) {
    const int left = s.playerX - 4, top = s.playerY - 4;
    bool covers = true;
    for (int k = 0; k < 9; ++k) {
        for (int r = 0; r < 9; ++r) {
            const int x = left + k, y = top + r;
            int16_t& o = codes[kObjects + CellIndex(k, r)];
            int16_t& t = codes[kTerrains + CellIndex(k, r)];
            int16_t& colour = minimap[static_cast<size_t>(r * 9 + k)];
            if (InsideMap(x, y)) {
                o = s.objectMap[x][y];
                t = s.terrainMap[x][y];
                colour = MinimapColour(o, t);
                covers &= CellCoversItsSquare(o, t);
            } else {
                o = Wall;
                t = 0;
                colour = kLeavePixel;
            }
        }
    }
    codes[kBossShown] = s.revealed == 1;
    return covers;
}

// The same for a view inside the map, in two steps: its codes, copied a view column at a time (they lie
// together in the maps), then its minimap pixels, column by column as the codes, by a loop without branches.
using MinimapPixels = std::array<Pixel, kCells>;
void CopyViewCodes(const GameState& s, ViewCodes& codes) {
    const int left = s.playerX - 4, top = s.playerY - 4;
    for (int k = 0; k < 9; ++k) {
        std::memcpy(&codes[kObjects + CellIndex(k, 0)], &s.objectMap[left + k][top], 9 * sizeof(int16_t));
        std::memcpy(&codes[kTerrains + CellIndex(k, 0)], &s.terrainMap[left + k][top], 9 * sizeof(int16_t));
    }
    for (size_t i = 81; i < kCells; ++i) codes[kObjects + i] = codes[kTerrains + i] = 0;  // no cells
    codes[kBossShown] = s.revealed == 1;
}

bool ViewColours(const ViewCodes& codes, MinimapPixels& minimap) {
    static_assert(OpenStairway == LockedStairway + 1);
    const Pixel kStairwayPixel = colorTable[14], kWallPixel = colorTable[2], kFloorPixel = colorTable[0];
    uint16_t terrains = 0;  // every terrain a tile of the sheet when below 32
    for (size_t i = 0; i < kCells; ++i) {
        const int16_t o = codes[kObjects + i], t = codes[kTerrains + i];
        // As masks, so that the loop has no branch: a wall, a stairway (locked or open).
        const Pixel wall = 0u - static_cast<Pixel>(o == Wall);
        const Pixel stairway = 0u - static_cast<Pixel>(static_cast<uint16_t>(t - LockedStairway) < 2u);
        minimap[i] =
            (stairway & kStairwayPixel) | (~stairway & ((wall & kWallPixel) | (~wall & kFloorPixel)));
        terrains |= static_cast<uint16_t>(t);
    }
    if (terrains < 32) return true;
    for (size_t i = 0; i < 81; ++i) {
        if (!CellCoversItsSquare(codes[kObjects + i], codes[kTerrains + i])) return false;
    }
    return true;
}

// Draws a view from its codes (GatherView), now or when its tiles are put off.
void DrawViewCodes(Screen& screen, const ViewCodes& codes) {
    TilesDrawnNow tiles{screen};
    const bool bossShown = codes[kBossShown] != 0;
    for (int k = 0; k < 9; ++k) {
        const auto screenX = static_cast<int16_t>(kViewLeft + 16 * k);
        for (int r = 0; r < 9; ++r) {
            const auto screenY = static_cast<int16_t>(kViewTop + 16 * r);
            DrawViewCell(tiles, codes[kObjects + CellIndex(k, r)], codes[kTerrains + CellIndex(k, r)],
                         bossShown, screenX, screenY);
        }
    }
}

// While frames are unseen: the view put off and the minimap block are those `codes` at (left, top) make,
// as nothing has drawn over them since.
bool SameViewPutOff(const Screen& screen, const ViewCodes& codes, int left, int top) {
    const DeferredTiles& d = screen.deferred;
    const KeptDrawing& kept = screen.minimapKept;
    return d.pending && d.drawCodes == DrawViewCodes && kept.valid && kept.left == kMinimapLeft + left &&
           kept.top == kMinimapTop + top && d.codes == codes;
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
    // Unseen frames (a quick replay): the view is drawn wholly at every turn, so it waits for a look, kept
    // as its cells' codes. A cell whose tiles leave some of its square as it was is drawn at once, over
    // the view before it.
    const bool deferring = game.platform.FramesUnseen();
    // The minimap's pixels of the view's cells, drawn as one block after the view (the two do not meet).
    MinimapBlock minimap;
    MinimapPixels minimapInside;
    ViewCodes codes;
    const int left = s.playerX - 4, top = s.playerY - 4;
    const bool inside = left >= 0 && top >= 0 && left + 9 <= kMapSize && top + 9 <= kMapSize;
    if (inside) CopyViewCodes(s, codes);
    // The same view over the same minimap block as the last picture's, unseen: nothing of them changes.
    const bool unchanged = deferring && inside && SameViewPutOff(screen, codes, left, top);
    if (!unchanged) {
        const bool covers =
            inside ? ViewColours(codes, minimapInside) : GatherViewAtTheEdge(s, codes, minimap);
        if (deferring && covers) {
            BeginDeferredDrawing(screen, kViewLeft, kViewTop, kViewLeft + 9 * 16, kViewTop + 9 * 16,
                                 DrawViewCodes) = codes;
        } else {
            DrawDeferredTiles(screen);
            DrawViewCodes(screen, codes);
        }
        if (inside) {
            CopyPixelColumns(screen, kMinimapLeft + left, kMinimapTop + top, 9, 9, minimapInside.data());
        } else {
            FillPixelBlock(screen, kMinimapLeft + left, kMinimapTop + top, 9, 9, minimap.data());
        }
    }

    SelectTextColor(screen, s.poisoned == 1 ? 5 : 15);
    if (s.food == 0) SelectTextColor(screen, 2);
    if (s.life <= 1) SelectTextColor(screen, 4);

    if (!unchanged) {
        FillMinimapCell(screen, s.playerX, s.playerY, 15);
        if (deferring && inside && screen.deferred.pending) {
            screen.minimapKept = {true, kMinimapLeft + left, kMinimapTop + top, kMinimapLeft + left + 9,
                                  kMinimapTop + top + 9};
        }
    }

    DrawStatusLines(screen, s, deferring);
}

void DrawPlayScreen(Game& game) {
    DrawPlayScreenPicture(game);
    WaitFrame(game);
}

}  // namespace krast
