// What the page calls for its game pads: the window's rules for which button is which game key.
#include <emscripten/emscripten.h>

#include <cstdint>

#include "shell/window/pad_mapping.h"

extern "C" {

// The game keys a pad holds (a key mask): `buttons` one bit per button in the order of pad_mapping.h's
// PadButton, its left stick's axes from -32768 to 32767 growing right and down.
EMSCRIPTEN_KEEPALIVE int krast_pad_mask(int buttons, int stickX, int stickY) {
    return krast::PadMask(static_cast<uint32_t>(buttons), stickX, stickY);
}
}
