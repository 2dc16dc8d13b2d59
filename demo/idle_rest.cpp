// Resting while the game stands still on the host's keys: one wake-up a rest in place of one a tick.
#include "demo/idle_rest.h"

#include "screen/back_buffer.h"

namespace krast {

uint8_t IdleRest::ReadKeys(Platform& live, bool polling) {
    readSinceTick_ = true;
    if (owedTicks_ > 0) {
        // A poll would have waited for the next tick: one of those already begun.
        if (polling) {
            --owedTicks_;
            ++ticksCaughtUp_;
        }
        return mask_;
    }
    const uint8_t mask = live.ReadKeys(polling);
    if (polling || mask != mask_) stillSoFar_ = false;
    mask_ = mask;
    return mask;
}

void IdleRest::WaitFrame(Platform& live, const BackBuffer& frame) {
    const bool still = stillSoFar_ && readSinceTick_ && frame.Version() == frameVersion_;
    stillSoFar_ = true;
    readSinceTick_ = false;
    frameVersion_ = frame.Version();
    if (!still) {
        // Something moved: what was owed is dropped (a game that moves on its own has no still ticks).
        stillTicks_ = 0;
        owedTicks_ = 0;
        live.WaitFrame(frame);
        return;
    }
    if (owedTicks_ > 0) {
        --owedTicks_;
        ++ticksCaughtUp_;
        return;
    }
    if (++stillTicks_ >= kStillTicksBeforeRest) {
        const uint32_t mostTicks = live.LongestRest();
        const uint32_t began = live.RestUntilKeysChange(mask_, mostTicks);
        // Woken before the rest was over (a key, or the host has something for the game): awake for a
        // while, so that what the player does next is taken at the next tick.
        if (began < mostTicks) stillTicks_ = 0;
        if (began > 0) {
            owedTicks_ = began - 1;  // this wait ends at the first of them
            ++ticksCaughtUp_;
            return;
        }
    }
    live.WaitFrame(frame);
}

}  // namespace krast
