// The solver's host: mirrors where the game's key reads stand and answers each with the player's keys.
#include "tools/solver/bot_host.h"

#include <algorithm>
#include <cstdio>

#include "game/game_calls.h"

namespace krast::solver {

namespace {

constexpr int16_t kEndingFloor = 17;

// Key-held mask and key code of the arrow for each Direction (down, up, left, right).
constexpr uint8_t kArrowMask[4] = {kBitDown, kBitUp, kBitLeft, kBitRight};

// A picture of the hero's surroundings on standard error, for finding out why a run ended.
void PrintSurroundings(const GameState& s, const char* what) {
    std::fprintf(stderr,
                 "%s on floor %d at %d,%d facing %d: life %d/%d, food %d, keys %d, attack %d, defense %d, "
                 "items %d %d %d %d %d, poisoned %d\n",
                 what, s.floorNo, s.playerX, s.playerY, s.playerDir, s.life, s.maxLife, s.food, s.keys,
                 s.attack, s.defense, s.inventory[0], s.inventory[1], s.inventory[2], s.inventory[3],
                 s.inventory[4], s.poisoned);
    for (int x = 0; x < kMapSize; ++x) {
        for (int y = 0; y < kMapSize; ++y) {
            if (s.terrainMap[x][y] == Key)
                std::fprintf(stderr, "key at %d,%d under object %d\n", x, y, s.objectMap[x][y]);
        }
    }
    std::fprintf(stderr, "down stairway at %d,%d (terrain %d)\n", s.downStairX, s.downStairY,
                 s.terrainMap[s.downStairX][s.downStairY]);
    for (int y = std::max(0, s.playerY - 6); y <= std::min(kMapSize - 1, s.playerY + 6); ++y) {
        for (int x = std::max(0, s.playerX - 10); x <= std::min(kMapSize - 1, s.playerX + 10); ++x) {
            const int16_t o = s.objectMap[x][y], t = s.terrainMap[x][y];
            char c = t == Ground                                ? '.'
                     : t == Key                                 ? 'k'
                     : t == LockedStairway || t == OpenStairway ? '>'
                                                                : '!';
            if (o == Wall) c = '#';
            if (o >= MonsterBase && o < PlayerBase) c = static_cast<char>('a' + o - MonsterBase);
            if (o >= PlayerBase && o < PlayerBase + 4) c = '@';
            std::fputc(c, stderr);
        }
        std::fputc('\n', stderr);
    }
}

}  // namespace

BotHost::BotHost(BotOptions options) : options_(std::move(options)), rng_(options_.seed) {}

uint8_t BotHost::ReadKeys(bool polling) {
    const uint8_t mask = ChooseMask(polling);
    record_.push_back(mask);
    return mask;
}

void BotHost::Finish(RunEnd end) {
    end_ = end;
    throw GameStopped{};
}

void BotHost::BeginWait(int extraPolls) {
    waitPhase_ = 1;
    waitExtraPolls_ = extraPolls;
}

uint8_t BotHost::ChooseMask(bool polling) {
    const size_t read = record_.size();
    if (read < options_.prefix.size()) return options_.prefix[read];
    if (read == options_.prefix.size() && read > 0) {
        // The prefix ends at a turn start: take over the mirror from the game's own record.
        titleDone_ = true;
        messagesSeen_ = game_->log.messages.size();
    }
    if (polling) {
        // Turning in place: the arrow once Shift is seen, then a release so the arrow is not taken as a step.
        return game_->state.keyCode == KeyShift ? kArrowMask[faceDir_] : 0;
    }
    if (!titleDone_) {
        titleDone_ = true;
        if (options_.startsAtTitle) BeginWait(options_.titleExtraPolls);
    }
    if (waitPhase_ == 0 && game_->log.messages.size() > messagesSeen_) {
        messagesSeen_ = game_->log.messages.size();
        BeginWait(static_cast<int>(rng_() % (options_.maxMessageExtraPolls + 1)));
    }
    if (waitPhase_ != 0) return WaitKeyPressMask();
    if (moveReadPending_) {
        moveReadPending_ = false;
        return moveReadMask_;
    }
    return TurnStartMask();
}

// A key-press wait: all keys up, some polls of nothing (each draws a random number), a press, a release.
uint8_t BotHost::WaitKeyPressMask() {
    switch (waitPhase_) {
        case 1:
            waitPhase_ = 2;
            return 0;
        case 2:
            if (waitExtraPolls_ > 0) {
                --waitExtraPolls_;
                return 0;
            }
            waitPhase_ = 3;
            return kBitSpace;
        default:
            waitPhase_ = 0;
            return 0;
    }
}

uint8_t BotHost::TurnStartMask() {
    const GameState& s = game_->state;
    if (s.floorNo >= kEndingFloor) Finish(RunEnd::Won);
    if (s.life == 0) {
        if (options_.traceEnds) PrintSurroundings(s, "died");
        Finish(RunEnd::Died);
    }
    if (s.floorNo != turnFloor_) {
        turnFloor_ = s.floorNo;
        passesOnFloor_ = 0;
        floorStarts_.push_back({s.floorNo, record_.size()});
        if (s.floorNo > deepest_) deepest_ = s.floorNo;
        if (s.floorNo == options_.pauseAtFloor) Finish(RunEnd::Paused);
    }
    if (++passesOnFloor_ > options_.maxPassesPerFloor) {
        if (options_.traceEnds) PrintSurroundings(s, "stuck");
        Finish(RunEnd::Stuck);
    }

    const Intent intent = ChooseIntent(s, options_.temper, rng_);
    const int16_t held = s.keyCode;  // the code read by the previous pass: a key acts only when it changes
    auto idle = [this]() {
        moveReadPending_ = true;
        moveReadMask_ = 0;
        return uint8_t{0};
    };
    switch (intent.kind) {
        case IntentKind::Move: {
            // The same arrow again: holding it on through the auto-repeat pause (two passes that spend no
            // turn) costs no more reads than releasing it for a pass, and a walk then repeats one mask.
            moveReadPending_ = true;
            moveReadMask_ = kArrowMask[intent.dir];
            return kArrowMask[intent.dir];
        }
        case IntentKind::Face:
            if (held == KeyShift) return idle();
            faceDir_ = intent.dir;
            return kBitShift;
        case IntentKind::Attack:
            return held == KeySpace ? idle() : uint8_t{kBitSpace};
        case IntentKind::Rest:
            // Using a chosen item that is not carried spends a turn as a blow does: alternating the two
            // lets turns pass one read each.
            if (held == KeySpace && s.inventory[s.selectedItem] <= 0) return kBitEnter;
            return held == KeySpace ? idle() : uint8_t{kBitSpace};
        case IntentKind::Use:
            if (s.selectedItem != intent.item) {
                if (held == KeyTab) return idle();
                moveReadPending_ = true;  // Tab does not end the pass: the movement read follows
                moveReadMask_ = 0;
                return kBitTab;
            }
            return held == KeyEnter ? idle() : uint8_t{kBitEnter};
    }
    return idle();
}

}  // namespace krast::solver
