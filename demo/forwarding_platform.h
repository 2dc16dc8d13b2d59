// The base of the hosts that stand between the game and another host, each adding only what it looks at
// or keeps: every call goes on to the inner host unless the decorator overrides it.
#pragma once

#include "game/platform.h"

namespace krast {

class ForwardingPlatform : public Platform {
  public:
    explicit ForwardingPlatform(Platform& inner) : inner_(inner) {}

    void WaitFrame(const BackBuffer& frame) override { inner_.WaitFrame(frame); }
    uint8_t ReadKeys(bool polling) override { return inner_.ReadKeys(polling); }
    void LoadSound(const char* fileName) override { inner_.LoadSound(fileName); }
    void PlaySound(int32_t slot, SoundMode mode) override { inner_.PlaySound(slot, mode); }
    void StopSound() override { inner_.StopSound(); }
    bool FramesUnseen() override { return inner_.FramesUnseen(); }
    uint32_t RestUntilKeysChange(uint8_t mask, uint32_t mostTicks) override {
        return inner_.RestUntilKeysChange(mask, mostTicks);
    }
    uint32_t LongestRest() override { return inner_.LongestRest(); }

  private:
    Platform& inner_;
};

}  // namespace krast
