// A host wrapper that records every key read the game takes from the host it wraps.
#pragma once

#include "demo/demo_recorder.h"
#include "demo/forwarding_platform.h"

namespace krast {

// Passes every call on to `inner`; each mask that a key read returns is recorded. A read that
// ends the game (GameStopped) returns nothing and so records nothing.
class RecordingHost : public ForwardingPlatform {
  public:
    RecordingHost(Platform& inner, DemoRecorder& recorder) : ForwardingPlatform(inner), recorder_(recorder) {}

    uint8_t ReadKeys(bool polling) override {
        const uint8_t mask = ForwardingPlatform::ReadKeys(polling);
        recorder_.Record(mask);
        return mask;
    }

  private:
    DemoRecorder& recorder_;
};

}  // namespace krast
