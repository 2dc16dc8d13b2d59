// The game thread's side of the window: ticks, key reads, frames and sounds over the shared signals.
#include "shell/window/window_platform.h"

#include <utility>

namespace krast {

void WindowPlatform::ThrowIfQuitting() const {
    if (signals_.Quitting()) throw GameStopped{};
}

bool WindowPlatform::WaitTick(uint32_t tick, std::optional<uint8_t> keys) {
    for (;;) {
        const uint64_t nudges = signals_.Nudges();
        if (cutWait_ && cutWait_()) {
            showAtOnce_ = true;
            return false;
        }
        const std::optional<uint64_t> cutAt = cutWait_ ? std::optional(nudges) : std::nullopt;
        if (!(keys ? signals_.WaitKeysOrTick(*keys, tick, cutAt) : signals_.WaitTickAfter(tick, cutAt)))
            throw GameStopped{};
        if (signals_.TickCount() != tick) {
            if (onTick_) onTick_();
            return true;
        }
        if (keys && signals_.KeyMask() != *keys) return true;
    }
}

// The tick is waited for whatever was drawn; only a frame drawn since the last one handed over is
// copied across (the title screen's waits then cost a wake-up and no copy). A wait cut short hands
// nothing over: the frame is from before the seek.
void WindowPlatform::WaitFrame(const BackBuffer& frame) {
    const bool fresh = !anyFrameSubmitted_ || frame.Version() != submittedVersion_;
    const bool atOnce = std::exchange(showAtOnce_, false) && fresh;
    if (atOnce) Submit(frame);
    if (!WaitTick(signals_.TickCount()) || atOnce) return;
    if (fresh) Submit(frame);
}

void WindowPlatform::Submit(const BackBuffer& frame) {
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
        WaitTick(signals_.TickCount(), keyboard);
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
