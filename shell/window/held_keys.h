// The game's eight key flags held by two sources, the keyboard and the game pads: a flag is down
// while either source holds it, so releasing one never clears what the other still holds.
#pragma once

#include <cstdint>

#include "shell/window/host_signals.h"

namespace krast {

class HeldKeys {
  public:
    explicit HeldKeys(HostSignals& signals) : signals_(signals) {}

    void SetKeyboardKey(int index, bool down);  // index as in the key mask: 0 Left ... 7 Shift
    void SetPadMask(uint8_t mask);              // every pad together
    void ReleaseAll();                          // focus lost: nothing stays held

  private:
    void Apply(uint8_t before);

    HostSignals& signals_;
    uint8_t keyboard_ = 0;
    uint8_t pads_ = 0;
};

}  // namespace krast
