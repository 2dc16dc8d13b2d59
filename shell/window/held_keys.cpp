// The game's eight key flags held by two sources, the keyboard and the game pads.
#include "shell/window/held_keys.h"

namespace krast {

void HeldKeys::SetKeyboardKey(int index, bool down) {
    const uint8_t before = keyboard_ | pads_;
    const auto bit = static_cast<uint8_t>(1u << index);
    keyboard_ = down ? (keyboard_ | bit) : (keyboard_ & ~bit);
    Apply(before);
}

void HeldKeys::SetPadMask(uint8_t mask) {
    const uint8_t before = keyboard_ | pads_;
    pads_ = mask;
    Apply(before);
}

void HeldKeys::ReleaseAll() {
    keyboard_ = 0;
    pads_ = 0;
    signals_.ReleaseAllKeys();
}

// Only the flags that changed are written, each once.
void HeldKeys::Apply(uint8_t before) {
    const uint8_t now = keyboard_ | pads_;
    for (int index = 0; index < 8; ++index) {
        const auto bit = static_cast<uint8_t>(1u << index);
        if ((before ^ now) & bit) signals_.SetKey(index, (now & bit) != 0);
    }
}

}  // namespace krast
