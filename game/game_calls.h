// The game thread's timing, input and sound calls. Every key read goes through ReadKeyMask.
#pragma once

#include <cstdint>
#include <string>

#include "game/game.h"
#include "screen/message_language.h"

namespace krast {

// Internal key codes, as ReadKeyCode reports them.
enum KeyCodeValue : int16_t {
    NoKey = 0,
    KeyEnter = 15,
    KeyTab = 28,
    KeyShift = 42,
    KeySpace = 57,
    KeyDown = 72,
    KeyRight = 75,
    KeyLeft = 77,
    KeyUp = 80,
};

// keyDown index -> code, index 0 Left to 7 Shift.
constexpr int16_t kKeyCodeOfFlag[8] = {KeyLeft,  KeyRight, KeyUp,  KeyDown,
                                       KeySpace, KeyEnter, KeyTab, KeyShift};

// The single read of the eight key-held flags.
uint8_t ReadKeyMask(Game& game, bool polling = false);

void WaitFrame(Game& game);
void WaitFourFrames(Game& game);
// Waits until all keys are up, then for a press, then for its release (one poll per tick).
void WaitKeyPress(Game& game);
// How many of the eight keys are held; draws one random number.
int16_t AnyKeyHeld(Game& game);
// The code of the highest-precedence held key, or 0. `polling` as for ReadKeyMask.
int16_t ReadKeyCode(Game& game, bool polling = false);
// ReadKeyCode with auto-repeat (code, 0, 0, code, code, ...); always waits one tick.
int16_t ReadMoveCode(Game& game);

void LoadSound(Game& game, const char* fileName);
void PlaySound(Game& game, int32_t slot);
void PlaySoundWait(Game& game, int32_t slot);
void PlaySoundLoop(Game& game, int32_t slot);
void StopSound(Game& game);

// Draws the message box and waits for a key press.
void ShowKanaMessage(Game& game, MessageRole role);
// The words of a message as the box shows them in `language`, on one line (for a screen reader).
std::string MessageWords(MessageRole role, MessageLanguage language);

}  // namespace krast
