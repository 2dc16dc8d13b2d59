// The game pad's rules, without SDL: which button is which game key, and the left stick's dead zone. The
// window (sdl_gamepad.cpp) and the web page (web/web_gamepad.cpp) both map their pads through them.
#pragma once

#include <cstdint>

namespace krast {

// A pad's buttons, in the order of SDL's game-controller buttons (the window hands those over as they
// are; the page names the browser's standard layout by them).
enum PadButton : int {
    kPadA,
    kPadB,
    kPadX,
    kPadY,
    kPadBack,
    kPadGuide,
    kPadStart,
    kPadLeftStick,
    kPadRightStick,
    kPadLeftShoulder,
    kPadRightShoulder,
    kPadDpadUp,
    kPadDpadDown,
    kPadDpadLeft,
    kPadDpadRight,
    kPadButtonCount
};

// The key-mask bit a pad button stands for (0 Left ... 7 Shift), or -1 for a button the game does
// not use: A Space, B Enter, X and Back Tab, Y and both shoulders Shift, the d-pad the arrows.
int PadButtonKey(int button);

// The arrows the left stick holds, its axes from -32768 to 32767 growing right and down: each axis past
// the dead zone (about a third of its travel).
uint8_t StickMask(int x, int y);

// The keys a pad holds: `buttons` one bit per PadButton, and its left stick.
uint8_t PadMask(uint32_t buttons, int stickX, int stickY);

}  // namespace krast
