// The host for runs without a window: no audio, no timer, key reads from a demo.
#pragma once

#include "game/platform.h"
#include "shell/demo_file.h"

namespace krast {

// WaitFrame returns at once and sounds are silent; ReadKeys takes the demo's masks in order and
// ends the game (GameStopped) at the first read past the demo's end.
class HeadlessHost : public Platform {
public:
    explicit HeadlessHost(Demo demo) : player_(std::move(demo)) {}

    void WaitFrame(const BackBuffer&) override {}
    uint8_t ReadKeys(bool) override {
        if (auto mask = player_.Next()) return *mask;
        throw GameStopped{};
    }
    void LoadSound(const char*) override {}
    void PlaySound(int32_t, SoundMode) override {}
    void StopSound() override {}

private:
    DemoPlayer player_;
};

}  // namespace krast
