// Game pads through SDL's game-controller interface: the d-pad and the left stick are the arrows,
// four buttons are Space, Enter, Tab and Shift. Pads plugged in while playing work at once.
#pragma once

#include <SDL.h>

#include <bitset>
#include <cstdint>
#include <map>

namespace krast {

// The key-mask bit a pad button stands for (0 Left ... 7 Shift), or -1 for a button the game does
// not use: A Space, B Enter, X and Back Tab, Y and both shoulders Shift, the d-pad the arrows.
int PadButtonKey(int button);

// The arrows the left stick holds: each axis past the dead zone (about a third of its travel).
uint8_t StickMask(int x, int y);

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
