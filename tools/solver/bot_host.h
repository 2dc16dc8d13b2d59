// A host whose key reads come first from a recorded prefix, then from the solver's player, all recorded.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "game/game.h"
#include "shell/silent_host.h"
#include "tools/solver/strategy.h"

namespace krast::solver {

enum class RunEnd : uint8_t { Running, Won, Died, Stuck, Paused };

// The read index of the first player turn of a floor: replaying that many reads rebuilds the floor exactly.
struct FloorStart {
    int16_t floorNo;
    size_t readIndex;
};

struct BotOptions {
    std::vector<uint8_t>
        prefix;               // replayed first; must end just before a player turn's first read (or be empty)
    uint32_t seed = 0;        // varies tie-breaks and the waits at message boxes
    int titleExtraPolls = 0;  // polls of 0 at the title screen before the start key, when the prefix is empty
    int maxMessageExtraPolls = 2;
    int maxPassesPerFloor = 5000;
    Temper temper;
    bool traceEnds = false;     // print the hero's surroundings when a run dies or a floor is given up
    int16_t pauseAtFloor = 0;   // end the run (Paused) at this floor's first player turn; 0 never
    bool startsAtTitle = true;  // false: the first read is a player turn (a game set up by hand)
};

class BotHost : public SilentHost {
  public:
    explicit BotHost(BotOptions options);

    // The game whose state the player reads; set before the game thread starts.
    void Attach(const Game& game) { game_ = &game; }

    uint8_t ReadKeys(bool polling) override;

    const std::vector<uint8_t>& Record() const { return record_; }
    const std::vector<FloorStart>& FloorStarts() const { return floorStarts_; }
    RunEnd End() const { return end_; }
    int16_t DeepestFloor() const { return deepest_; }

  private:
    uint8_t ChooseMask(bool polling);
    uint8_t WaitKeyPressMask();
    uint8_t TurnStartMask();
    void BeginWait(int extraPolls);
    [[noreturn]] void Finish(RunEnd end);

    BotOptions options_;
    const Game* game_ = nullptr;
    std::mt19937 rng_;
    std::vector<uint8_t> record_;
    std::vector<FloorStart> floorStarts_;
    RunEnd end_ = RunEnd::Running;
    int16_t deepest_ = 0;

    // Where the game's key reads stand, mirrored from what this host answered.
    bool titleDone_ = false;
    size_t messagesSeen_ = 0;
    int waitPhase_ = 0;  // 0 none; 1, 2, 3 the three loops of a key-press wait
    int waitExtraPolls_ = 0;
    bool moveReadPending_ = false;
    uint8_t moveReadMask_ = 0;
    int16_t turnFloor_ = 0;
    int passesOnFloor_ = 0;
    int16_t faceDir_ = 0;
};

}  // namespace krast::solver
