// The game thread's side of the window: ticks, key reads, frames and sounds over the shared signals.
#pragma once

#include <atomic>
#include <cstdint>

#include "game/platform.h"
#include "shell/frame_exchange.h"
#include "shell/host_signals.h"
#include "shell/sound_bank.h"

namespace krast {

// Sees every key read of the game thread: gets the keyboard's mask and returns the mask the game
// gets (a demo being watched replaces it; a recorder notes it).
class KeyReadHook {
  public:
    virtual ~KeyReadHook() = default;
    virtual uint8_t OnKeyRead(uint8_t keyboardMask) = 0;
};

// Every wait blocks (no spinning) and every call throws GameStopped once the program quits.
class WindowPlatform : public Platform {
  public:
    WindowPlatform(HostSignals& signals, FrameExchange& frames, SoundBank& sounds)
        : signals_(signals), frames_(frames), sounds_(sounds) {}

    // Set before the game thread starts; the hook is called on the game thread.
    void SetKeyReadHook(KeyReadHook* hook) { hook_ = hook; }

    void WaitFrame(const BackBuffer& frame) override;
    uint8_t ReadKeys(bool polling) override;
    void LoadSound(const char* fileName) override;
    void PlaySound(int32_t slot, SoundMode mode) override;
    void StopSound() override;

  private:
    void ThrowIfQuitting() const;

    HostSignals& signals_;
    FrameExchange& frames_;
    SoundBank& sounds_;
    KeyReadHook* hook_ = nullptr;
    uint8_t lastKeyboardMask_ = 0;
};

}  // namespace krast
