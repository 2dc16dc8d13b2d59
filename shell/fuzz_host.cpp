// A headless host that plays like a restless player: random, game-like key input for a set number of reads.
#include "shell/fuzz_host.h"

#include <queue>
#include <utility>

#include "demo/key_mask_runs.h"
#include "game/game.h"
#include "game/game_thread.h"

namespace krast {

namespace {

// The arrow of each direction (0 down, 1 up, 2 left, 3 right).
constexpr uint8_t kArrowOfDirection[4] = {kBitDown, kBitUp, kBitLeft, kBitRight};
// Larger than any mapped distance, so a wall or a cut-off square never looks closer than a reached
// one.
constexpr uint16_t kUnreached = 0xFFFF;
// The key and the distance map are looked up again at least this often, so a new floor with its
// stairway at the old place is not walked with the old map for long.
constexpr uint32_t kPlansPerMapping = 64;

bool IsMonster(int16_t object) {
    return object >= MonsterBase && object < MonsterBase + 8;
}

}  // namespace

// Both ends are included: Between(0, 3) can give any of the four directions.
uint32_t GameLikeInput::Between(uint32_t low, uint32_t high) {
    return std::uniform_int_distribution<uint32_t>(low, high)(random_);
}

// Hands out the front press's mask until its reads are used up. A spent press stays in front until
// the next call drops it: {kBitSpace, 2} answers two reads, and the third moves on to the next
// press or plans a new one.
uint8_t GameLikeInput::Next(const GameState& s) {
    while (plan_.empty() || plan_.front().reads == 0) {
        if (!plan_.empty()) plan_.pop_front();
        if (plan_.empty()) PlanNext(s);
    }
    --plan_.front().reads;
    return plan_.front().mask;
}

void GameLikeInput::PlanNext(const GameState& s) {
    // The limits below are cumulative, so each share is the gap to the limit before: 45 in 100
    // seek, 25 walk at random, 8 attack, 4 each for Enter, Tab and a turn with attack, 8 pause and
    // 2 press a random mask.
    const uint32_t roll = Between(0, 99);
    if (roll < 45) {
        PlanSeek(s);
    } else if (roll < 70) {
        plan_.push_back({kArrowOfDirection[Between(0, 3)], Between(1, 40)});
    } else if (roll < 78) {
        plan_.push_back({kBitSpace, Between(1, 2)});
    } else if (roll < 82) {
        plan_.push_back({kBitEnter, 1});
    } else if (roll < 86) {
        plan_.push_back({kBitTab, Between(1, 2)});
    } else if (roll < 90) {
        PlanTurnAndAttack(static_cast<int>(Between(0, 3)));
    } else if (roll < 98) {
        plan_.push_back({0, Between(1, 60)});  // a pause, as at a prompt
    } else {
        plan_.push_back({static_cast<uint8_t>(Between(0, 255)), Between(1, 5)});
    }
    if (Between(0, 2) != 0) plan_.push_back({0, Between(1, 3)});  // let go, so the next key is a new press
}

void GameLikeInput::PlanTurnAndAttack(int direction) {
    // Shift starts the turn in place, an arrow alone sets the facing, letting go ends it.
    plan_.push_back({kBitShift, 1});
    plan_.push_back({kArrowOfDirection[direction], 1});
    plan_.push_back({0, 1});
    plan_.push_back({kBitSpace, 1});
}

void GameLikeInput::PlanSeek(const GameState& s) {
    const int direction = StepTowardsTarget(s);
    // No closer square, as when standing on the target or cut off from it: wander a little
    // instead.
    if (direction < 0) {
        plan_.push_back({kArrowOfDirection[Between(0, 3)], Between(1, 10)});
        return;
    }
    const int nextX = s.playerX + kDirectionStep[direction][0];
    const int nextY = s.playerY + kDirectionStep[direction][1];
    // The indexes are within the map, because StepTowardsTarget returns only directions whose
    // square passed InsideMap.
    if (IsMonster(s.objectMap[nextX][nextY])) {
        // An attack needs the right facing; otherwise the turn in place comes first.
        if (s.playerDir == direction) {
            plan_.push_back({kBitSpace, 1});
        } else {
            PlanTurnAndAttack(direction);
        }
        return;
    }
    // Only the first step is known to lead closer. Holding the arrow for longer may overshoot,
    // which the next seek corrects from the new position.
    plan_.push_back({kArrowOfDirection[direction], Between(1, 6)});
}

int GameLikeInput::StepTowardsTarget(const GameState& s) {
    if (!InsideMap(s.playerX, s.playerY)) return -1;
    // The remembered square no longer holds the key, so the target must be chosen afresh.
    const bool keyGone = keyX_ >= 0 && s.terrainMap[keyX_][keyY_] != Key;
    // The counter goes up only when the first two tests fail, and FindKey resets it, so the 64th
    // call after a lookup forces a new one.
    if (s.floorNo != distanceFloor_ || keyGone || ++plansSinceMapped_ >= kPlansPerMapping) {
        FindKey(s);
        distanceTargetX_ = -1;  // map again
    }
    // The stairway is the target unless no key is held and one lies on the map.
    int targetX = s.downStairX, targetY = s.downStairY;
    if (s.keys == 0 && keyX_ >= 0) {
        targetX = keyX_;
        targetY = keyY_;
    }
    if (!InsideMap(targetX, targetY)) return -1;
    // Distances are measured from the target, so the map stays usable while the player moves and
    // is rebuilt only for another target.
    if (targetX != distanceTargetX_ || targetY != distanceTargetY_) MapDistances(s, targetX, targetY);
    int best = -1;
    uint16_t bestDistance = distance_[s.playerX][s.playerY];
    for (int direction = 0; direction < 4; ++direction) {
        const int x = s.playerX + kDirectionStep[direction][0];
        const int y = s.playerY + kDirectionStep[direction][1];
        // Strictly less, so a step must lead closer and a tie keeps the earlier direction: from
        // distance 5, with down and left both at 4, down is taken.
        if (InsideMap(x, y) && distance_[x][y] < bestDistance) {
            best = direction;
            bestDistance = distance_[x][y];
        }
    }
    return best;
}

void GameLikeInput::FindKey(const GameState& s) {
    distanceFloor_ = s.floorNo;
    plansSinceMapped_ = 0;
    // Stays -1 when the floor has no key, which sends the walk to the stairway.
    keyX_ = keyY_ = -1;
    for (int x = 0; x < kMapSize; ++x) {
        for (int y = 0; y < kMapSize; ++y) {
            if (s.terrainMap[x][y] == Key) {
                keyX_ = x;
                keyY_ = y;
                return;
            }
        }
    }
}

// Breadth-first from the target: squares leave the queue in order of distance, so the first value
// written to a square is its shortest. Only walls block; a monster's square is still mapped, and
// PlanSeek attacks what stands there.
void GameLikeInput::MapDistances(const GameState& s, int targetX, int targetY) {
    distanceTargetX_ = targetX;
    distanceTargetY_ = targetY;
    for (auto& column : distance_) column.fill(kUnreached);
    std::queue<std::pair<int, int>> frontier;
    distance_[targetX][targetY] = 0;
    frontier.push({targetX, targetY});
    while (!frontier.empty()) {
        const auto [x, y] = frontier.front();
        frontier.pop();
        for (const auto& step : kDirectionStep) {
            const int nx = x + step[0], ny = y + step[1];
            if (!InsideMap(nx, ny) || distance_[nx][ny] != kUnreached || s.objectMap[nx][ny] == Wall)
                continue;
            distance_[nx][ny] = static_cast<uint16_t>(distance_[x][y] + 1);
            frontier.push({nx, ny});
        }
    }
}

uint8_t FuzzHost::ReadKeys(bool) {
    // Tested before counting, so exactly limit_ reads are answered: with a limit of 3, the fourth
    // call throws. It needs Watch to have been called, since state_ is followed below.
    if (report_.reads == limit_) throw GameStopped{};
    ++report_.reads;
    // Floors above 16 are left out because the value indexes a table of 17 entries.
    if (state_->floorNo > gameDeepestFloor_ && state_->floorNo <= 16) gameDeepestFloor_ = state_->floorNo;
    return input_.Next(*state_);
}

FuzzReport FuzzHost::Report() const {
    FuzzReport report = report_;
    // The game still being played is not in the table yet. It is added to the copy only, so Report
    // can be called again without counting it twice.
    if (report.gamesStarted > 0) ++report.gamesByDeepestFloor[gameDeepestFloor_];
    for (int16_t floor = 1; floor <= 16; ++floor) {
        if (report.gamesByDeepestFloor[floor] > 0) report.deepestFloor = floor;
    }
    return report;
}

void FuzzHost::PlaySound(int32_t slot, SoundMode mode) {
    if (slot == 2 && mode == SoundMode::ToEnd) {
        // A new start closes the game before it, whose deepest floor is entered before the reset.
        // At the first start there is none to enter.
        if (report_.gamesStarted > 0) ++report_.gamesByDeepestFloor[gameDeepestFloor_];
        ++report_.gamesStarted;
        gameDeepestFloor_ = 0;
    }
    if (slot == 3 && mode == SoundMode::Background) ++report_.gameOvers;
    if (slot == 14 && mode == SoundMode::Loop) ++report_.endings;
}

Demo GameLikeDemo(uint64_t reads, uint32_t seed) {
    struct KeptKeys : FuzzHost {
        using FuzzHost::FuzzHost;
        uint8_t ReadKeys(bool polling) override {
            // At the limit this throws before Add, so the runs hold just the masks the game
            // received.
            const uint8_t mask = FuzzHost::ReadKeys(polling);
            runs.Add(mask);
            return mask;
        }
        KeyMaskRuns runs;
    } keys(reads, seed);
    Game game(keys, GamePictures());
    // The state belongs to the game, so it can be watched only once that is built, and must be
    // before the first key read.
    keys.Watch(game.state);
    try {
        GameThread(game);
    } catch (const GameStopped&) {
    }
    return keys.runs.Runs();
}

}  // namespace krast
