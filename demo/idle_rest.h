// Resting while the game stands still on the host's keys: one wake-up a rest in place of one a tick.
#pragma once

#include <cstdint>

#include "game/platform.h"

namespace krast {

// While the game waits on the host's keys and nothing moves (each tick the same keys read, nothing drawn,
// no sound), the host may sleep until the keys change, in place of waking at every tick
// (Platform::RestUntilKeysChange). The ticks slept through are then caught up at once, each with the
// reads the game would have made at it, which return the keys as they were. So the game reads, draws and
// sounds, tick by tick, what it would have had it woken at every tick; the random draws of its waits and
// the recordings are the same. Game thread only.
class IdleRest {
  public:
    static constexpr uint32_t kStillTicksBeforeRest = 18;  // about a second of standing still

    // A read of the host's keys (what the game gets).
    uint8_t ReadKeys(Platform& live, bool polling);
    // In place of the host's WaitFrame.
    void WaitFrame(Platform& live, const BackBuffer& frame);
    // Something other than the host's keys or an unchanged frame came between two ticks (a sound): the
    // game is not standing still.
    void Moved() { stillSoFar_ = false; }

    // Figures and tests: ticks caught up without a wait.
    uint64_t TicksCaughtUp() const { return ticksCaughtUp_; }

  private:
    uint8_t mask_ = 0;  // the keys the game stands still on
    // Since the last tick: only reads of mask_, without a poll (before the first tick: nothing to compare).
    bool stillSoFar_ = false;
    bool readSinceTick_ = false;
    uint64_t frameVersion_ = 0;  // the frame at the last tick
    uint32_t stillTicks_ = 0;
    uint32_t owedTicks_ = 0;  // ticks that began while resting, still to be caught up
    uint64_t ticksCaughtUp_ = 0;
};

}  // namespace krast
