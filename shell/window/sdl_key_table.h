// The player's keys as SDL key codes: which game key each one holds, and which of a game key's two
// keys are down.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "shell/window/held_keys.h"
#include "shell/window/key_bindings.h"

namespace krast {

// Window thread only; what it holds reaches the game through HeldKeys.
class KeyTable {
  public:
    explicit KeyTable(HeldKeys& held) : held_(held) {}

    // The keys are now `bindings`; a key SDL does not know is left out, and every key is let go.
    void Rebuild(const KeyBindings& bindings);
    // A key went down or up: a game key is held while any of its keys is.
    void Set(SDL_Keycode key, bool down);
    // Nothing stays held: the window lost the focus, or a box came over the picture.
    void ReleaseAll();

  private:
    HeldKeys& held_;
    std::vector<std::pair<SDL_Keycode, int>> table_;  // a key and its game key's flag * 2 + slot
    std::array<uint8_t, kKeyFlagCount> heldSlots_{};  // per game key: which of its keys are held
};

}  // namespace krast
