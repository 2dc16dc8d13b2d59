// A host without time or sound: frames return at once and every sound call does nothing.
#pragma once

#include "game/platform.h"

namespace krast {

// The base of the hosts that run the game as fast as the machine allows (headless, fuzzing, the
// solver, tests); each adds its own key reads.
class SilentHost : public Platform {
  public:
    void WaitFrame(const BackBuffer&) override {}
    void LoadSound(const char*) override {}
    void PlaySound(int32_t, SoundMode) override {}
    void StopSound() override {}
};

// Under a replay layer that ends the game at its demo's end: no keys of its own, no time, no sound.
class NoKeysHost : public SilentHost {
  public:
    uint8_t ReadKeys(bool) override { throw GameStopped{}; }
};

}  // namespace krast
