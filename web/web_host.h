// The browser host: ticks, keys and sounds come from the page's script, and every wait yields to the browser.
#pragma once

#include <optional>

#include "demo/demo_file.h"
#include "demo/key_mask_runs.h"
#include "game/platform.h"

namespace krast {

// Live play reads the page's key flags; a demo run reads the demo's masks and ends the game
// (GameStopped) at the first read past its end. Either way every mask handed to the game is recorded.
// Any call ends the game when the page has asked it to stop (Quit, a new demo, a restart).
class WebHost : public Platform {
  public:
    explicit WebHost(std::optional<Demo> demo);

    void WaitFrame(const BackBuffer& frame) override;
    uint8_t ReadKeys(bool polling) override;
    void LoadSound(const char* fileName) override;
    void PlaySound(int32_t slot, SoundMode mode) override;
    void StopSound() override;

    const KeyMaskRuns& Recording() const { return recorder_; }

  private:
    uint8_t NextMask(bool polling);

    std::optional<DemoPlayer> demo_;
    KeyMaskRuns recorder_;
    std::optional<uint8_t> lastMask_;
};

}  // namespace krast
