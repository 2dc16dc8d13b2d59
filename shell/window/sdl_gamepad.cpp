// Game pads through SDL's game-controller interface, turned into the game's key flags.
#include "shell/window/sdl_gamepad.h"

#include <cstdlib>

#include "game/platform.h"

namespace krast {

namespace {
constexpr int kStickDeadZone = 12000;  // of 32767: a resting stick that drifts holds nothing
}  // namespace

int PadButtonKey(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return kFlagLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return kFlagRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return kFlagUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return kFlagDown;
        case SDL_CONTROLLER_BUTTON_A:
            return kFlagSpace;
        case SDL_CONTROLLER_BUTTON_B:
            return kFlagEnter;
        case SDL_CONTROLLER_BUTTON_X:
        case SDL_CONTROLLER_BUTTON_BACK:
            return kFlagTab;
        case SDL_CONTROLLER_BUTTON_Y:
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return kFlagShift;
        default:
            return -1;
    }
}

uint8_t StickMask(int x, int y) {
    uint8_t mask = 0;
    if (x <= -kStickDeadZone) mask |= kBitLeft;
    if (x >= kStickDeadZone) mask |= kBitRight;
    if (y <= -kStickDeadZone) mask |= kBitUp;  // SDL's stick axes grow downwards
    if (y >= kStickDeadZone) mask |= kBitDown;
    return mask;
}

void Gamepads::CloseAll() {
    for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
    open_.clear();
    held_.clear();
}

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
            held_.erase(id);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (event.cbutton.button < SDL_CONTROLLER_BUTTON_MAX) {
                held_[event.cbutton.which].buttons.set(event.cbutton.button,
                                                       event.type == SDL_CONTROLLERBUTTONDOWN);
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                held_[event.caxis.which].stickX = event.caxis.value;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                held_[event.caxis.which].stickY = event.caxis.value;
            return true;
        default:
            return false;
    }
}

uint8_t Gamepads::Mask() const {
    uint8_t mask = 0;
    for (const auto& [id, held] : held_) {
        mask |= StickMask(held.stickX, held.stickY);
        for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
            const int key = PadButtonKey(button);
            if (held.buttons.test(button) && key >= 0) mask |= static_cast<uint8_t>(1u << key);
        }
    }
    return mask;
}

}  // namespace krast
