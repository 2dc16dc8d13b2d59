// The narrator's answers to "where am I": only what the play view shows, or has shown on this floor.
#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "speech/narrator.h"

namespace krast {

namespace {

// Turns the narrator's where-am-I questions into sentences built from the game's maps and the
// hero's position. Each answer first takes the screen's language and gives the not-in-play words
// unless the phase is Playing, so the game state is read only during play. Around and InView
// describe cells through the same CellWords, so a cell has one name in both. Landmarks reads the
// narrator's own remembered_ terrain instead of the current map.
constexpr int kReach = 4;  // the play view: 9 by 9 cells around the hero
// Clockwise from north, the order in which NeighbourWords numbers directions. y grows southward,
// so north is -1.
constexpr int kCompassStep[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

// What the view draws at a cell, in words, and whether it is worth naming in a look around.
std::string CellWords(const GameState& s, int x, int y, MessageLanguage language, bool* notable) {
    *notable = false;
    // Tested before the map lookups: with the hero at x = 0, the cell to the west has x = -1,
    // which must not index the tables.
    if (!InsideMap(x, y)) return WallName(language);
    const int16_t object = s.objectMap[x][y], terrain = s.terrainMap[x][y];
    if (object == Wall) return WallName(language);
    const int type = object - MonsterBase;
    // The boss is named only while revealed is 1. Otherwise its cell falls through to the terrain
    // below, so the answer does not give it away.
    if (type >= 0 && type <= kBossType && (type != kBossType || s.revealed == 1)) {
        *notable = true;
        return MonsterName(type, language);
    }
    if (object == Fireball || object == SmallMissile) {
        *notable = true;
        return MissileName(language);
    }
    *notable = terrain != Ground && terrain != SpikesUp && terrain != SpikesDown;
    return TerrainName(terrain, language);
}

}  // namespace

std::string Narrator::Around(const Game& game) const {
    const MessageLanguage language = game.screen.messageLanguage;
    if (phase_ != Phase::Playing) return NotInPlayWords(language);
    const GameState& s = game.state;
    std::vector<std::string> parts;
    for (int d = 0; d < 8; ++d) {
        bool notable = false;
        const std::string what =
            CellWords(s, s.playerX + kCompassStep[d][0], s.playerY + kCompassStep[d][1], language, &notable);
        parts.push_back(NeighbourWords(d, what, language));
    }
    return ListWords(parts, "", language);
}

std::string Narrator::InView(const Game& game) const {
    const MessageLanguage language = game.screen.messageLanguage;
    if (phase_ != Phase::Playing) return NotInPlayWords(language);
    const GameState& s = game.state;
    std::vector<std::tuple<int, int, int, std::string>> things;  // the nearest first
    for (int dy = -kReach; dy <= kReach; ++dy) {
        for (int dx = -kReach; dx <= kReach; ++dx) {
            if (dx == 0 && dy == 0) continue;
            bool notable = false;
            std::string what = CellWords(s, s.playerX + dx, s.playerY + dy, language, &notable);
            if (notable)
                things.emplace_back(std::max(std::abs(dx), std::abs(dy)), std::abs(dx) + std::abs(dy),
                                    dy * 16 + dx, PlacedWords(what, dx, dy, language));
        }
    }
    // Sorted by ring around the hero, then by steps along the axes, then by row and column: 1 east
    // 1 north gives (1, 2, -15) and 2 east gives (2, 2, 2), so the first is spoken first. With dx
    // within 4 either way, dy * 16 + dx differs for each cell, so the words never decide the
    // order.
    std::sort(things.begin(), things.end());
    std::vector<std::string> parts;
    for (const auto& thing : things) parts.push_back(std::get<3>(thing));
    return ListWords(parts, NothingInViewWords(language), language);
}

std::string Narrator::Landmarks(const Game& game) const {
    const MessageLanguage language = game.screen.messageLanguage;
    if (phase_ != Phase::Playing) return NotInPlayWords(language);
    const GameState& s = game.state;
    std::vector<std::string> parts;
    for (int x = 0; x < kMapSize; ++x) {
        for (int y = 0; y < kMapSize; ++y) {
            // Read from remembered_ rather than from state.terrainMap, so a key the narrator has
            // not noted is not told.
            const int16_t terrain = remembered_[static_cast<size_t>(x * kMapSize + y)];
            if (terrain == LockedStairway || terrain == OpenStairway || terrain == Key)
                parts.push_back(
                    PlacedWords(TerrainName(terrain, language), x - s.playerX, y - s.playerY, language));
        }
    }
    // The minimap shows the hero's own cell too: where on the floor the hero stands.
    return ListWords(parts, NothingSeenWords(language), language) +
           (language == MessageLanguage::English ? " " : "") + MapPlaceWords(s.playerX, s.playerY, language);
}

std::string Narrator::Status(const Game& game) const {
    const MessageLanguage language = game.screen.messageLanguage;
    if (phase_ != Phase::Playing) return NotInPlayWords(language);
    const GameState& s = game.state;
    // level_ is the narrator's own figure; the others come from the game state.
    const StatusFigures figures{s.floorNo, s.life,   s.maxLife, s.food, s.maxFood, s.exp,
                                s.nextExp, s.attack, s.defense, s.keys, level_,    s.poisoned == 1};
    return StatusWords(figures, language) + " " +
           ItemSelectedWords(s.selectedItem, s.inventory[s.selectedItem % kItemKinds], language);
}

}  // namespace krast
