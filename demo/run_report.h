// The report of a replay: each game and each floor of it, with the reads and ticks where they began, the hero
// on arrival, what was found and used, and how it ended. Gathered by looking at the game between its calls.
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "demo/forwarding_platform.h"
#include "game/game.h"

namespace krast {

// The items the game names in its messages, in the order of its pickup messages.
constexpr int kReportItemKinds = 8;
using ItemCounts = std::array<uint32_t, kReportItemKinds>;
// "rice ball", "magic wand", "herb", "antidote", "potion of sight", "sword", "shield", "key".
const char* ReportItemName(int kind);

struct HeroFigures {
    int16_t life = 0, maxLife = 0, food = 0, maxFood = 0, exp = 0, level = 1;
};

// How a floor was left.
enum class FloorExit : uint8_t { DownStairway, Pit, UpStairway, GameOver, Ending, DemoEnd };
// How a game ended.
enum class GameEnd : uint8_t { GameOver, Ending, Playing };

struct FloorReport {
    int16_t floorNo = 0;
    uint64_t firstRead = 0, firstTick = 0;  // the reads and ticks before the floor's first picture
    uint64_t reads = 0, ticks = 0;          // how long it took
    HeroFigures arrival;
    ItemCounts found{}, used{};
    FloorExit exit = FloorExit::DemoEnd;
};

struct GameReport {
    uint64_t firstRead = 0, firstTick = 0, reads = 0, ticks = 0;
    std::vector<FloorReport> floors;
    GameEnd end = GameEnd::Playing;
    int16_t endFloor = 0;  // the floor the game ended on (the last floor for the ending)
    int16_t deepestFloor = 0;
};

struct RunReport {
    uint64_t reads = 0, ticks = 0;
    std::vector<GameReport> games;
};

// Stands between the game and `inner`, passing every call on, and looks at the game before each frame and
// key read. Changes nothing the game sees.
class ReportingHost : public ForwardingPlatform {
  public:
    explicit ReportingHost(Platform& inner) : ForwardingPlatform(inner) {}
    void Follow(const Game& game) { game_ = &game; }

    // The game counts a frame before it waits for it, and a read after it is made: seen here, the ticks
    // before this moment are one fewer than the frames counted.
    void WaitFrame(const BackBuffer& frame) override {
        Look(1);
        ForwardingPlatform::WaitFrame(frame);
    }
    uint8_t ReadKeys(bool polling) override {
        Look(0);
        return ForwardingPlatform::ReadKeys(polling);
    }

    // Once the game has stopped: the report, what is under way at that moment included.
    RunReport Finish();

  private:
    void Look(uint64_t frameUnderWay);
    void BeginFloor(const GameState& s);
    void CloseFloor(FloorExit exit);
    void CloseGame(GameEnd end, int16_t floorNo);

    const Game* game_ = nullptr;
    RunReport report_;
    bool inGame_ = false;
    int16_t floorNo_ = 0;
    uint64_t tick_ = 0;  // the ticks before the moment looked at
    int16_t nextExp_ = 0;
    int16_t level_ = 1;
    std::array<int16_t, kItemKinds> inventory_{};
    size_t messagesSeen_ = 0, soundsSeen_ = 0;
    bool pitSeen_ = false;  // the floor's last message so far is the pit trap's
};

// Game time of `ticks` ticks of 55 ms: "m:ss.cc", or "h:mm:ss.cc" from an hour on.
std::string GameTime(uint64_t ticks);

// The report as JSON (docs/demos.md) and as text for a reader.
nlohmann::json ReportJson(const RunReport& report);
std::string ReportText(const RunReport& report);

}  // namespace krast
