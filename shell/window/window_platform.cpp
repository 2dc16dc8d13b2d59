// The game thread's side of the window: ticks, key reads, frames and sounds over the shared signals.
#include "shell/window/window_platform.h"

namespace krast {

void WindowPlatform::ThrowIfQuitting() const {
    if (signals_.Quitting()) throw GameStopped{};
}

// The tick is waited for whatever was drawn; only a frame drawn since the last one handed over is
// copied across (the title screen's waits then cost a wake-up and no copy).
void WindowPlatform::WaitFrame(const BackBuffer& frame) {
    if (!signals_.WaitTickAfter(signals_.TickCount())) throw GameStopped{};
    if (onTick_) onTick_();
    if (anyFrameSubmitted_ && frame.Version() == submittedVersion_) return;
    frames_.Submit(frame);
    anyFrameSubmitted_ = true;
    submittedVersion_ = frame.Version();
}

// The one place the game thread reads the keyboard.
uint8_t WindowPlatform::ReadKeys(bool polling) {
    ThrowIfQuitting();
    uint8_t keyboard = signals_.KeyMask();
    // A read in a loop without tick waits sleeps until something can have changed.
    if (polling && keyboard == lastKeyboardMask_) {
        const uint32_t tick = signals_.TickCount();
        if (!signals_.WaitKeysOrTick(keyboard, tick)) throw GameStopped{};
        if (onTick_ && signals_.TickCount() != tick) onTick_();
        keyboard = signals_.KeyMask();
    }
    lastKeyboardMask_ = keyboard;
    return keyboard;
}

// Sleeps through the ticks while nothing can change for the game: the window wakes it with a key, a
// nudge or the quit.
uint32_t WindowPlatform::RestUntilKeysChange(uint8_t mask, uint32_t mostTicks) {
    ThrowIfQuitting();
    if (!restAllowed_) return 0;
    const uint32_t tick = signals_.TickCount();
    if (!signals_.RestUntil(mask, tick + mostTicks)) throw GameStopped{};
    return signals_.TickCount() - tick;
}

void WindowPlatform::LoadSound(const char* fileName) {
    ThrowIfQuitting();
    sounds_.Load(fileName);
}

void WindowPlatform::PlaySound(int32_t slot, SoundMode mode) {
    ThrowIfQuitting();
    sounds_.Play(slot, mode);
    ThrowIfQuitting();  // a wait to the sound's end is cut short by quitting
}

void WindowPlatform::StopSound() {
    ThrowIfQuitting();
    sounds_.Stop();
}

}  // namespace krast
