// The words the narrator speaks, in English and Japanese: one home for every spoken text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screen/message_language.h"

namespace krast {

// What hurt the hero, as far as the screen tells it.
enum class HurtCause : uint8_t { Unknown, Blow, Missile, Spikes, Trap, Blast, Hunger, Poison };

// The name of monster type 0 to 7 ("slime" …), of an inventory item 0 to 4 ("rice ball" …).
std::string MonsterName(int type, MessageLanguage language);
std::string ItemName(int kind, MessageLanguage language);

std::string TitleWords(MessageLanguage language);
std::string FloorWords(int floorNo, MessageLanguage language);
// `monsterType` names the monster for a blow or a missile (-1: one not shown).
std::string HurtWords(HurtCause cause, int monsterType, int damage, int life, int maxLife,
                      MessageLanguage language);
std::string CuredWords(MessageLanguage language);
std::string LevelUpWords(int level, int maxLife, MessageLanguage language);
std::string FoodLowWords(int food, MessageLanguage language);
std::string FoodEmptyWords(MessageLanguage language);
std::string StairwayOpenWords(MessageLanguage language);
std::string DefeatedWords(int monsterType, MessageLanguage language);
std::string ItemUsedWords(int kind, int left, MessageLanguage language);
std::string ItemSelectedWords(int kind, int count, MessageLanguage language);
std::string GameOverWords(int floorNo, MessageLanguage language);
std::string EndingWords(MessageLanguage language);

// A menu of the window as it is moved through: "View menu." when open, "View menu: Fill, keeping the
// shape, checked, F10." for its highlighted item (`shortcut` "" for none).
std::string MenuWords(const std::string& menu, MessageLanguage language);
std::string MenuItemWords(const std::string& menu, const std::string& item, bool checked, bool available,
                          const std::string& shortcut, MessageLanguage language);

// A demo watched, as the timeline shows it changing: playing at `speed` (0 half, 1 normal, 2 twice, 3 four
// times, 4 eight times, 5 the fastest), paused at `position` of `length` reads, or at its end.
enum class WatchWordsState : uint8_t { Playing, Paused, AtEnd };
std::string WatchWords(WatchWordsState state, int speed, uint64_t position, uint64_t length,
                       MessageLanguage language);

// "Life 30 of 40, food 80 of 100, …": the status lines in words.
struct StatusFigures {
    int floorNo, life, maxLife, food, maxFood, exp, nextExp, attack, defense, keys, level;
    bool poisoned;
};
std::string StatusWords(const StatusFigures& figures, MessageLanguage language);

// A cell's ground as the view draws it: "floor", "wall", "locked stairway", "herb" …
std::string TerrainName(int16_t terrain, MessageLanguage language);
std::string WallName(MessageLanguage language);
std::string MissileName(MessageLanguage language);
// The eight neighbours' directions, clockwise from north: "north", "north-east" …
std::string CompassName(int direction, MessageLanguage language);
// "north wall" …: one neighbour.
std::string NeighbourWords(int direction, const std::string& what, MessageLanguage language);
// "herb 2 east 1 north": one thing and where it is.
std::string PlacedWords(const std::string& what, int dx, int dy, MessageLanguage language);
// Joins parts into one sentence ("a, b, c." / "a、b、c。"); `empty` if there are none.
std::string ListWords(const std::vector<std::string>& parts, const std::string& empty,
                      MessageLanguage language);
std::string NothingInViewWords(MessageLanguage language);
std::string NothingSeenWords(MessageLanguage language);
std::string NotInPlayWords(MessageLanguage language);
std::string KeyName(MessageLanguage language);
std::string StairwayName(bool open, MessageLanguage language);

// The hero's cell on the minimap, counted from its north-west corner: "On the map: 25 across, 30 down."
std::string MapPlaceWords(int x, int y, MessageLanguage language);

// Where something is from the hero: "3 east 2 north" (dx east, dy south in map cells).
std::string OffsetWords(int dx, int dy, MessageLanguage language);

}  // namespace krast
