// The game pad's rules, without SDL: which button is which game key, and the left stick's dead zone.
#include "shell/window/pad_mapping.h"

#include "game/platform.h"

namespace krast {

namespace {
constexpr int kStickDeadZone = 12000;  // of 32767: a resting stick that drifts holds nothing
}  // namespace

int PadButtonKey(int button) {
    switch (button) {
        case kPadDpadLeft:
            return kFlagLeft;
        case kPadDpadRight:
            return kFlagRight;
        case kPadDpadUp:
            return kFlagUp;
        case kPadDpadDown:
            return kFlagDown;
        case kPadA:
            return kFlagSpace;
        case kPadB:
            return kFlagEnter;
        case kPadX:
        case kPadBack:
            return kFlagTab;
        case kPadY:
        case kPadLeftShoulder:
        case kPadRightShoulder:
            return kFlagShift;
        default:
            return -1;
    }
}

uint8_t StickMask(int x, int y) {
    uint8_t mask = 0;
    if (x <= -kStickDeadZone) mask |= kBitLeft;
    if (x >= kStickDeadZone) mask |= kBitRight;
    if (y <= -kStickDeadZone) mask |= kBitUp;
    if (y >= kStickDeadZone) mask |= kBitDown;
    return mask;
}

uint8_t PadMask(uint32_t buttons, int stickX, int stickY) {
    uint8_t mask = StickMask(stickX, stickY);
    for (int button = 0; button < kPadButtonCount; ++button) {
        const int key = PadButtonKey(button);
        if ((buttons >> button & 1u) && key >= 0) mask |= static_cast<uint8_t>(1u << key);
    }
    return mask;
}

}  // namespace krast
