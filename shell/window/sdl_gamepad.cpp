// Game pads through SDL's game-controller interface, turned into the game's key flags.
#include "shell/window/sdl_gamepad.h"

namespace krast {

namespace {
// SDL's buttons are the shared rules' pad buttons as they are.
constexpr bool Same(SDL_GameControllerButton sdl, PadButton pad) {
    // The two enums are unrelated types, so their numbers are compared as int.
    return static_cast<int>(sdl) == static_cast<int>(pad);
}
}  // namespace
// HandleEvent stores a button under SDL's number and Mask reads it back under PadButton's. Equal
// numbers are what make that work without a translation table; if they differed, a press would
// hold the wrong game key.
static_assert(Same(SDL_CONTROLLER_BUTTON_A, kPadA) && Same(SDL_CONTROLLER_BUTTON_B, kPadB) &&
              Same(SDL_CONTROLLER_BUTTON_X, kPadX) && Same(SDL_CONTROLLER_BUTTON_Y, kPadY) &&
              Same(SDL_CONTROLLER_BUTTON_BACK, kPadBack) && Same(SDL_CONTROLLER_BUTTON_GUIDE, kPadGuide) &&
              Same(SDL_CONTROLLER_BUTTON_START, kPadStart) &&
              Same(SDL_CONTROLLER_BUTTON_LEFTSTICK, kPadLeftStick) &&
              Same(SDL_CONTROLLER_BUTTON_RIGHTSTICK, kPadRightStick) &&
              Same(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kPadLeftShoulder) &&
              Same(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kPadRightShoulder) &&
              Same(SDL_CONTROLLER_BUTTON_DPAD_UP, kPadDpadUp) &&
              Same(SDL_CONTROLLER_BUTTON_DPAD_DOWN, kPadDpadDown) &&
              Same(SDL_CONTROLLER_BUTTON_DPAD_LEFT, kPadDpadLeft) &&
              Same(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kPadDpadRight));

// Emptying both maps makes a second call harmless: after an explicit call, the destructor's finds
// nothing left to close.
void Gamepads::CloseAll() {
    for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
    open_.clear();
    held_.clear();
}

// A device index changes as pads come and go, while the instance id stays with a pad as long as it
// is connected, so the maps are keyed by the id. Joysticks without a game-controller mapping are
// passed over. A pad that is already open is not opened again, since SDL counts opens and CloseAll
// closes each entry once.
void Gamepads::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || open_.count(id)) return;
    if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex)) open_[id] = controller;
}

bool Gamepads::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            Open(event.cdevice.which);  // a device index here
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            const SDL_JoystickID id = event.cdevice.which;  // an instance id here
            if (auto found = open_.find(id); found != open_.end()) {
                SDL_GameControllerClose(found->second);
                open_.erase(found);
            }
            // Erased whether or not the pad was opened here; otherwise a pad unplugged with a
            // button down would hold its key from then on.
            held_.erase(id);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // bitset::set throws for an index past its size, so the number is checked first.
            if (event.cbutton.button < SDL_CONTROLLER_BUTTON_MAX) {
                // The first event of a pad creates its entry, with all buttons up and the stick
                // centred.
                held_[event.cbutton.which].buttons.set(event.cbutton.button,
                                                       event.type == SDL_CONTROLLERBUTTONDOWN);
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            // The right stick and the triggers change nothing, yet their events still count as
            // taken.
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                held_[event.caxis.which].stickX = event.caxis.value;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                held_[event.caxis.which].stickY = event.caxis.value;
            return true;
        default:
            return false;
    }
}

// Pads are joined by OR: with the d-pad's left on one pad and A on another, both Left and Space
// are held, and a key held on two pads stays held until both let go.
uint8_t Gamepads::Mask() const {
    uint8_t mask = 0;
    for (const auto& [id, held] : held_) {
        uint32_t buttons = 0;
        // Stops at kPadButtonCount, though the bitset may be wider, because PadMask knows no
        // further buttons. The d-pad's left is number 13, so it becomes 1 << 13.
        for (int button = 0; button < kPadButtonCount; ++button)
            if (held.buttons.test(button)) buttons |= 1u << button;
        mask |= PadMask(buttons, held.stickX, held.stickY);
    }
    return mask;
}

}  // namespace krast
