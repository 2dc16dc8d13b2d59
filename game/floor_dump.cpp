// The floor dump: one floor built from a chosen generator state, printed as text.
#include "game/floor_dump.h"

#include "game/floor_generator.h"
#include "game/new_game.h"

namespace krast {

// Builds a floor without playing the game and turns it into text that can be compared.
// BuildDumpFloor seeds the generator before anything can draw from it, so the same floor number
// and state give the same map. FloorText then prints one character per cell and the totals below.
GameState BuildDumpFloor(int floorNo, uint32_t rngState) {
    GameState s;
    s.random.state = rngState;
    SetNewGameValues(s);
    // Set after the new-game values, so the chosen floor stands whatever they hold.
    s.floorNo = static_cast<int16_t>(floorNo);
    GenerateFloor(s);
    return s;
}

static char CellChar(const GameState& s, int x, int y) {
    const int16_t o = s.objectMap[x][y];
    const int16_t t = s.terrainMap[x][y];
    // Objects are tested before terrain, so a monster standing on an item shows as its letter.
    if (o == Wall) return '#';
    if (o >= PlayerBase && o <= PlayerBase + 3) return '@';
    if (o >= MonsterBase && o < PlayerBase) return static_cast<char>('a' + (o - MonsterBase));
    if (t == LockedStairway || t == OpenStairway) {
        // Both stair tiles can lead either way; only the position tells them apart.
        return (s.hasUpStair && x == s.upStairX && y == s.upStairY) ? '<' : '>';
    }
    if (t == Key) return 'k';
    if (IsItemTerrain(t)) return '!';
    if (t == SpikesUp || t == SpikesDown) return '^';
    return '.';
}

std::string FloorText(const GameState& s) {
    std::string text;
    text.reserve(kMapSize * (kMapSize + 1) + 128);
    for (int y = 0; y < kMapSize; ++y) {
        for (int x = 0; x < kMapSize; ++x) text += CellChar(s, x, y);
        text += '\n';
    }
    int rooms = 0;
    for (int col = 0; col < kRoomGridSize; ++col) {
        for (int row = 0; row < kRoomGridSize; ++row) rooms += s.roomGrid[col][row] == 1;
    }
    int items = 0;
    for (int x = 0; x < kMapSize; ++x) {
        for (int y = 0; y < kMapSize; ++y) items += IsItemTerrain(s.terrainMap[x][y]);
    }
    text += "rooms " + std::to_string(rooms) + "\n";
    text += "items " + std::to_string(items) + "\n";
    // The last index is kept, not a count: -1 prints as 0.
    text += "spikes " + std::to_string(s.spikeLast + 1) + "\n";
    text += "traps " + std::to_string(s.trapLast + 1) + "\n";
    text += "monsters " + std::to_string(s.monsterLast + 1) + "\n";
    text += "draws " + std::to_string(s.random.draws) + "\n";
    return text;
}

}  // namespace krast
