// Game pads through SDL's game-controller interface, mapped by the shared rules of pad_mapping.h: the
// d-pad and the left stick are the arrows, four buttons are Space, Enter, Tab and Shift. Pads plugged in
// while playing work at once.
#pragma once

#include <SDL.h>

#include <bitset>
#include <cstdint>
#include <map>

#include "shell/window/pad_mapping.h"

namespace krast {

class Gamepads {
  public:
    Gamepads() = default;
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;
    ~Gamepads() { CloseAll(); }

    // Before SDL shuts down.
    void CloseAll();
    // Takes a controller event (plug, unplug, button, axis); false for any other event.
    bool HandleEvent(const SDL_Event& event);
    // The keys every pad together holds.
    uint8_t Mask() const;
    // Focus lost: every pad counts as let go until it moves again.
    void ReleaseAll() { held_.clear(); }

  private:
    struct Held {
        std::bitset<SDL_CONTROLLER_BUTTON_MAX> buttons;
        int stickX = 0, stickY = 0;
    };
    void Open(int deviceIndex);

    std::map<SDL_JoystickID, SDL_GameController*> open_;
    std::map<SDL_JoystickID, Held> held_;  // also for events of pads not opened here
};

}  // namespace krast
