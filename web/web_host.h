// The browser host: ticks, keys and sounds come from the page's script, and every wait yields to the browser.
#pragma once

#include <optional>

#include "demo/demo_file.h"
#include "demo/key_mask_runs.h"
#include "demo/replay_host.h"
#include "game/game_state.h"
#include "game/platform.h"

namespace krast {

// What a game's demo is for: watched on the page (the game ends at the first read past its end), or a
// session continued (replayed without waits or sound, then the keyboard takes over at that very read).
enum class WebDemo { Watched, Continued };

// The page as the game's host: every wait yields to the browser, keys and sounds are the page's.
class WebPage : public Platform {
  public:
    void WaitFrame(const BackBuffer& frame) override;
    uint8_t ReadKeys(bool polling) override;
    void LoadSound(const char* fileName) override;
    void PlaySound(int32_t slot, SoundMode mode) override;
    void StopSound() override;

  private:
    std::optional<uint8_t> lastMask_;
};

// A game on the page: live, or reading a demo first through the replay layer. Every mask handed to the
// game is recorded. Any call ends the game when the page has asked it to stop (Quit, a new demo, a restart).
class WebHost {
  public:
    WebHost(std::optional<Demo> demo, WebDemo kind);

    // The host the game plays on.
    Platform& Host() { return replay_; }
    // The game whose state tells when a game (not the title) is being played, for the session.
    void Follow(const GameState& state) { replay_.Follow(state); }
    // Whether this run is the session to continue: the page's keys have been read inside a game.
    bool SessionStarted() const { return sessionStarted_; }
    const KeyMaskRuns& Recording() const { return recorder_; }

  private:
    void LetThePageRun();

    WebPage page_;
    KeyMaskRuns recorder_;
    bool sessionStarted_ = false;
    unsigned replayCalls_ = 0;
    ReplayHost replay_;
};

}  // namespace krast
