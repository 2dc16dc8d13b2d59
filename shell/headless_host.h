// A demo played without time or sound, drawing every frame: what tests and benchmarks compare the
// quick replay (which draws only what is seen) against.
#pragma once

#include "demo/demo_file.h"
#include "shell/silent_host.h"

namespace krast {

// WaitFrame returns at once and sounds are silent; ReadKeys takes the demo's masks in order and
// ends the game (GameStopped) at the first read past the demo's end.
class HeadlessHost : public SilentHost {
  public:
    explicit HeadlessHost(Demo demo) : player_(std::move(demo)) {}

    uint8_t ReadKeys(bool) override {
        if (auto mask = player_.Next()) return *mask;
        throw GameStopped{};
    }

  private:
    DemoPlayer player_;
};

}  // namespace krast
