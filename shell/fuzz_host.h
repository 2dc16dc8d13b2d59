// A headless host that plays like a restless player: random, game-like key input for a set number of reads.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <random>

#include "demo/demo_file.h"
#include "game/game_state.h"
#include "shell/silent_host.h"

namespace krast {

// What a fuzz run went through.
struct FuzzReport {
    uint64_t reads = 0;
    uint64_t gamesStarted = 0;
    uint64_t gameOvers = 0;
    uint64_t endings = 0;
    int16_t deepestFloor = 0;
    std::array<uint64_t, 17> gamesByDeepestFloor{};  // [floor]: the games that got no deeper than it
};

// Game-like input: arrows held and released, walks towards the key and the down stairway,
// turns with Shift, attacks with Space, Tab and Enter now and then, pauses at prompts, and
// rarely a random mask. It looks at the game state only to choose keys, as a player looks at
// the screen; its random numbers are its own (std::mt19937), never the game's generator.
class GameLikeInput {
  public:
    explicit GameLikeInput(uint32_t seed) : random_(seed) {}

    uint8_t Next(const GameState& s);

  private:
    struct Press {
        uint8_t mask;
        uint32_t reads;
    };
    void PlanNext(const GameState& s);
    void PlanSeek(const GameState& s);
    void PlanTurnAndAttack(int direction);
    uint32_t Between(uint32_t low, uint32_t high);
    // The direction of the first step of a shortest walk to the target, or -1.
    int StepTowardsTarget(const GameState& s);
    void FindKey(const GameState& s);
    void MapDistances(const GameState& s, int targetX, int targetY);

    std::mt19937 random_;
    std::deque<Press> plan_;
    std::array<std::array<uint16_t, kMapSize>, kMapSize> distance_{};
    int distanceTargetX_ = -1, distanceTargetY_ = -1, distanceFloor_ = -1;
    int keyX_ = -1, keyY_ = -1;
    uint32_t plansSinceMapped_ = 0;
};

// Ends the game (GameStopped) after `reads` key reads. The sound calls are silent but counted:
// slot 2 played to its end starts a game, slot 3 is "GAME OVER", slot 14 looped is the ending.
class FuzzHost : public SilentHost {
  public:
    FuzzHost(uint64_t reads, uint32_t seed) : limit_(reads), input_(seed) {}

    // The state the input looks at; must be set before the game starts.
    void Watch(const GameState& s) { state_ = &s; }
    FuzzReport Report() const;

    uint8_t ReadKeys(bool polling) override;
    void PlaySound(int32_t slot, SoundMode mode) override;
    // Nobody sees its frames; at the last read the picture is drawn whole, for the screenshot.
    bool FramesUnseen() override { return report_.reads < limit_; }

  private:
    uint64_t limit_;
    GameLikeInput input_;
    const GameState* state_ = nullptr;
    FuzzReport report_;
    int16_t gameDeepestFloor_ = 0;  // of the game being played
};

// The demo of `reads` reads of game-like input from `seed`, as a fuzz run plays them (tests, figures).
Demo GameLikeDemo(uint64_t reads, uint32_t seed);

}  // namespace krast
