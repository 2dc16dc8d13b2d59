// A host wrapper that records every key read the game takes from the host it wraps.
#pragma once

#include "demo/demo_recorder.h"
#include "game/platform.h"

namespace krast {

// Passes every call on to `inner`; each mask that a key read returns is recorded. A read that
// ends the game (GameStopped) returns nothing and so records nothing.
class RecordingHost : public Platform {
  public:
    RecordingHost(Platform& inner, DemoRecorder& recorder) : inner_(inner), recorder_(recorder) {}

    void WaitFrame(const BackBuffer& frame) override { inner_.WaitFrame(frame); }
    uint8_t ReadKeys(bool polling) override {
        const uint8_t mask = inner_.ReadKeys(polling);
        recorder_.Record(mask);
        return mask;
    }
    void LoadSound(const char* fileName) override { inner_.LoadSound(fileName); }
    void PlaySound(int32_t slot, SoundMode mode) override { inner_.PlaySound(slot, mode); }
    void StopSound() override { inner_.StopSound(); }

  private:
    Platform& inner_;
    DemoRecorder& recorder_;
};

}  // namespace krast
