// The browser host: ticks, keys and sounds come from the page's script, and every wait yields to the browser.
#pragma once

#include <optional>

#include "demo/demo_file.h"
#include "demo/key_mask_runs.h"
#include "game/game_state.h"
#include "game/platform.h"

namespace krast {

// What a game's demo is for: watched on the page (the game ends at the first read past its end), or a
// session continued (replayed without waits or sound, then the keyboard takes over at that very read).
enum class WebDemo { Watched, Continued };

// Live play reads the page's key flags; a demo run reads the demo's masks. Either way every mask handed
// to the game is recorded. Any call ends the game when the page has asked it to stop (Quit, a new demo,
// a restart).
class WebHost : public Platform {
  public:
    WebHost(std::optional<Demo> demo, WebDemo kind);

    // The game whose state tells when a game (not the title) is being played, for the session.
    void Follow(const GameState& state) { state_ = &state; }
    // Whether this run is the session to continue: the page's keys have been read inside a game.
    bool SessionStarted() const { return sessionStarted_; }

    void WaitFrame(const BackBuffer& frame) override;
    uint8_t ReadKeys(bool polling) override;
    void LoadSound(const char* fileName) override;
    void PlaySound(int32_t slot, SoundMode mode) override;
    void StopSound() override;
    // A continued session's replay shows only the picture where it ends.
    bool FramesUnseen() override { return Replaying() && demo_->AnyLeft(); }

    const KeyMaskRuns& Recording() const { return recorder_; }

  private:
    bool Replaying() const { return demo_ && kind_ == WebDemo::Continued; }
    uint8_t NextMask(bool polling);
    void LetThePageRun();
    void HandOver();

    std::optional<DemoPlayer> demo_;
    WebDemo kind_;
    KeyMaskRuns recorder_;
    std::optional<uint8_t> lastMask_;
    const GameState* state_ = nullptr;
    bool sessionStarted_ = false;
    const BackBuffer* lastFrame_ = nullptr;  // a replay's last picture, shown at the hand-over
    std::optional<int32_t> repeatingSlot_;   // a replay's repeating sound, started at the hand-over
    unsigned replayCalls_ = 0;
};

}  // namespace krast
