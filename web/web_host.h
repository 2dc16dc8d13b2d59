// The browser host: ticks, keys and sounds come from the page's script, and every wait yields to the browser.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "demo/demo_file.h"
#include "demo/key_mask_runs.h"
#include "demo/replay_host.h"
#include "demo/theatre.h"
#include "game/game_state.h"
#include "game/platform.h"

namespace krast {

// What a game's demo is for: watched on the page with its timeline, or a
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
    uint32_t RestUntilKeysChange(uint8_t mask, uint32_t mostTicks) override;
    uint32_t LongestRest() override;

  private:
    std::optional<uint8_t> lastMask_;
};

// A watched demo's reads at the pace the page asks for: a poll takes a frame's turn (the page must get its
// turn even when a demo polls for long), a paused timeline waits for a tick or a key. The mask is the
// page's, which becomes the first of the player's own when the player takes over.
class WatchPace : public Platform {
  public:
    WatchPace(Platform& page, const DemoTimeline* timeline) : page_(page), timeline_(timeline) {}
    void WaitFrame(const BackBuffer& frame) override { page_.WaitFrame(frame); }
    uint8_t ReadKeys(bool polling) override;
    void LoadSound(const char* fileName) override { page_.LoadSound(fileName); }
    void PlaySound(int32_t slot, SoundMode mode) override { page_.PlaySound(slot, mode); }
    void StopSound() override { page_.StopSound(); }

  private:
    Platform& page_;
    const DemoTimeline* timeline_;  // null: never paused
};

// A game on the page: live, or reading a demo first through the replay layer. Every mask handed to the
// game is recorded. Any call ends the game when the page has asked it to stop (Quit, a new demo, a restart).
// A watched demo follows `theatre` (which outlives the host): its first `quickReads` reads are replayed
// without waits (a seek), the game ends at a seek back, waits paused at the demo's end, and the player's
// keys take over where the timeline says so. The recording's notes say the page wrote it and, once the
// player's keys take over a demo (`demoName`), which one it goes on from and at which read.
class WebHost {
  public:
    WebHost(std::shared_ptr<const Demo> demo, WebDemo kind, Theatre* theatre = nullptr,
            uint64_t quickReads = 0, std::string demoName = "a demo");

    // The host the game plays on.
    Platform& Host() { return replay_; }
    // The game whose state tells when a game (not the title) is being played, for the session.
    void Follow(const GameState& state) { replay_.Follow(state); }
    // Whether this run is the session to continue: the page's keys have been read inside a game.
    bool SessionStarted() const { return sessionStarted_; }
    const KeyMaskRuns& Recording() const { return recorder_; }
    // The recording's notes (comment lines of a demo, without their "# ").
    const std::vector<std::string>& Notes() const { return notes_; }
    // The quick part of a seek is under way.
    bool Replaying() const { return replay_.Replaying(); }

  private:
    void LetThePageRun();
    uint8_t PaceWatched(bool polling);

    WebPage page_;
    Theatre* theatre_ = nullptr;
    WatchPace pace_;
    KeyMaskRuns recorder_;
    std::vector<std::string> notes_;
    bool sessionStarted_ = false;
    bool endSaid_ = false;  // the page has been told the demo is at its end
    unsigned replayCalls_ = 0;
    ReplayHost replay_;
};

}  // namespace krast
