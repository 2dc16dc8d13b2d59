// The game thread's side of the window: ticks, key reads, frames and sounds over the shared signals.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

#include "game/platform.h"
#include "shell/window/frame_exchange.h"
#include "shell/window/host_signals.h"
#include "shell/window/sound/sound_bank.h"

namespace krast {

// Every wait blocks (no spinning) and every call throws GameStopped once the program quits.
class WindowPlatform : public Platform {
  public:
    WindowPlatform(HostSignals& signals, FrameExchange& frames, SoundBank& sounds)
        : signals_(signals), frames_(frames), sounds_(sounds) {}

    void WaitFrame(const BackBuffer& frame) override;
    uint8_t ReadKeys(bool polling) override;
    void LoadSound(const char* fileName) override;
    void PlaySound(int32_t slot, SoundMode mode) override;
    void StopSound() override;
    uint32_t RestUntilKeysChange(uint8_t mask, uint32_t mostTicks) override;

    // Before the game starts: whether the game thread may rest while the game stands still (not while
    // each tick's time is logged).
    void AllowRest(bool allow) { restAllowed_ = allow; }

    // Before the game starts: called on the game thread each time a wait for a tick ends at a tick (not
    // for the ticks a rest sleeps through).
    void SetOnTick(std::function<void()> onTick) { onTick_ = std::move(onTick); }

    // Before the game starts: asked on the game thread before each wait for a tick and after each nudge
    // that wakes it; true ends the wait at once, and the next frame is handed over before its tick (a
    // seek asked for in a watched demo is carried out when its key comes, and where it lands is shown
    // then). Any thread may make it true, and nudges after.
    void SetCutWait(std::function<bool()> cutWait) { cutWait_ = std::move(cutWait); }

  private:
    void ThrowIfQuitting() const;
    // Waits for the tick after `tick` (or, with `keys`, for the keys to differ from them); false when the
    // wait was cut.
    bool WaitTick(uint32_t tick, std::optional<uint8_t> keys = std::nullopt);
    void Submit(const BackBuffer& frame);

    HostSignals& signals_;
    FrameExchange& frames_;
    SoundBank& sounds_;
    uint8_t lastKeyboardMask_ = 0;
    std::function<void()> onTick_;
    std::function<bool()> cutWait_;
    bool showAtOnce_ = false;  // a wait was cut since the last frame handed over
    bool restAllowed_ = true;
    bool anyFrameSubmitted_ = false;
    uint64_t submittedVersion_ = 0;  // the version of the frame last handed over
};

}  // namespace krast
