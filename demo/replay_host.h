// Watching a demo, replaying a session and handing the keyboard over: one layer for every host.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "demo/demo_file.h"
#include "demo/idle_rest.h"
#include "game/platform.h"

namespace krast {

struct GameState;

// Where the mask of a key read came from.
enum class KeySource : uint8_t {
    Replayed,  // the quick part of a demo: nothing shown, nothing heard
    Watched,   // a demo watched in real time
    Live,      // the host's own keys
};

// What the first read past a demo's end does.
enum class AfterDemo : uint8_t {
    HandOver,  // the host's keys take over at this very read
    EndGame,   // the game ends there (GameStopped)
};

// A demo for the game to read before (or instead of) the host's keys.
struct DemoPlan {
    std::shared_ptr<const Demo> demo;  // shared with whoever keeps it (the session to continue)
    // The first reads are replayed without waits, sounds or pictures; the rest is watched in real time.
    uint64_t quickReads = 0;
    AfterDemo afterEnd = AfterDemo::HandOver;
    // The reads of the demo played: its end comes after them (a demo stopped at a read, a seek's target).
    uint64_t length = UINT64_MAX;
};

// What a host adds to a replay; every member may be left empty. All are called on the game thread.
struct ReplayHooks {
    // Before each call of the game but LoadSound; may throw GameStopped to end the game at once.
    std::function<void(bool atKeyRead)> beforeCall;
    // At each read and frame of the quick part: the host may let its own work run, or throw GameStopped.
    std::function<void()> whileReplaying;
    // When the quick part ends: shows the picture it ended on (null when it drew none). Empty: the host's
    // WaitFrame shows it.
    std::function<void(const BackBuffer* lastFrame)> showReplayEnd;
    // While watching: one frame in this many is shown, and no sound holds the game up when above 1.
    std::function<unsigned()> frameStride;
    // While watching, in place of frameStride's count: whether this frame is shown.
    std::function<bool()> frameShown;
    // While watching: the coming frame is not looked at, so the play view's tiles may wait (FramesUnseen).
    std::function<bool()> framesUnseen;
    // While watching: each frame shown is waited for this many ticks (a slow replay).
    std::function<unsigned()> frameRepeat;
    // While watching, in place of the host's key read whose mask the demo's replaces: keeps the pace.
    // Empty: the host's ReadKeys, whose mask becomes the first live one when the keyboard takes over.
    std::function<uint8_t(bool polling)> paceWatchedRead;
    // Every mask handed to the game, with where it came from.
    std::function<void(uint8_t mask, KeySource source)> keyRead;
    // The host's keys take over, before their first read.
    std::function<void()> handedOver;
};

// Stands between the host's Platform (`live`) and the game. A demo's masks replace the host's keys read by
// read: its quick part without waits or sounds, showing only where it ends, as it would have looked and
// sounded (the repeating sound restarts); then in real time. At the first read past its end the host's
// keys take over, or the game ends. When a call of the host ends the game (GameStopped), the game runs on
// without waits or sound to its next key read and stops there, so that what was read is a whole record of
// the game. Without a demo, every call goes to the host; while the game stands still on the host's keys,
// the host rests (IdleRest). The demo is let go once the host's keys take over.
class ReplayHost : public Platform {
  public:
    ReplayHost(Platform& live, std::optional<DemoPlan> plan, ReplayHooks hooks = {});

    // The game whose state tells a game from the title (PlayerInGame).
    void Follow(const GameState& state) { state_ = &state; }

    // The quick part is under way.
    bool Replaying() const { return part_ == Part::Replay; }
    // A demo's masks are read (quickly or in real time).
    bool Watching() const { return part_ != Part::Live; }
    // Key reads handed to the game so far.
    uint64_t Reads() const { return reads_; }
    // How many reads the demo holds (0 without one).
    uint64_t DemoLength() const { return demoReads_; }
    // A game, not the title, is being played in the followed state.
    bool PlayerInGame() const;
    // Reads of the demo are left to hand to the game.
    bool DemoLeft() const { return demoUsed_ < demoReads_; }
    // Game thread, while watching: the last frame the pace left unshown is shown now (a pause, the end).
    void ShowLatestFrame();
    // Game thread: the demo ends at the read it is at, so the host's keys take over at the next (a demo
    // taken over before its end).
    void EndDemoHere();
    // Game thread: the demo's reads up to `read` are replayed quickly from where it is, and the picture
    // and the sound are then those of a replay to that read from the start (a seek forward). False when
    // the demo is at that read or past it, or no longer read (a seek back needs a new game).
    bool SkipTo(uint64_t read);
    // Before the game's first call: the game starts from a checkpoint taken at `resume.reads`
    // (demo/checkpoint.h), as if the reads before had been replayed quickly. False when the demo played
    // does not reach that far.
    struct Resume {
        uint64_t reads = 0;
        DemoCursor cursor;                     // at `reads`
        std::optional<int32_t> repeatingSlot;  // the repeating sound then
        const BackBuffer* shown = nullptr;     // the game's picture, shown where the quick part ends
    };
    bool ResumeAt(const Resume& resume);
    // The walk through the demo, at Reads() while the demo is read.
    const DemoCursor& Cursor() const { return cursor_; }
    // The sound repeating now, as the game has it (restarted where a quick part ends).
    std::optional<int32_t> RepeatingSlot() const { return repeatingSlot_; }

    void WaitFrame(const BackBuffer& frame) override;
    uint8_t ReadKeys(bool polling) override;
    void LoadSound(const char* fileName) override;
    void PlaySound(int32_t slot, SoundMode mode) override;
    void StopSound() override;
    bool FramesUnseen() override {
        if (part_ == Part::Watch) return hooks_.framesUnseen && hooks_.framesUnseen();
        return part_ == Part::Replay && demoUsed_ < quickEnd_;
    }

    // Figures and tests: how the host's keys have been rested on.
    const IdleRest& Rest() const { return rest_; }

  private:
    enum class Part : uint8_t { Replay, Watch, Live };

    uint8_t NextOfDemo();
    uint8_t Hand(uint8_t mask, KeySource source);
    void LeaveReplay();
    void HandOver();
    unsigned FrameStride() const { return hooks_.frameStride ? hooks_.frameStride() : 1; }
    unsigned FrameRepeat() const { return hooks_.frameRepeat ? hooks_.frameRepeat() : 1; }
    template <typename Call>
    void UnlessStopping(Call call);

    Platform& live_;
    ReplayHooks hooks_;
    std::shared_ptr<const Demo> demo_;  // let go once the host's keys have taken over
    AfterDemo afterEnd_ = AfterDemo::HandOver;
    Part part_ = Part::Live;
    uint64_t demoReads_ = 0;
    uint64_t quickEnd_ = 0;  // the demo read at which the quick part ends
    uint64_t demoUsed_ = 0;
    DemoCursor cursor_;  // at demoUsed_
    uint64_t reads_ = 0;
    uint32_t framesSkipped_ = 0;
    bool stopping_ = false;                  // a host call ended the game: on to the next key read
    const BackBuffer* lastFrame_ = nullptr;  // the quick part's last picture
    const BackBuffer* unshown_ = nullptr;    // a watched frame left unshown since the last shown
    // The repeating sound as the game has it now: restarted where a quick part ends.
    std::optional<int32_t> repeatingSlot_;
    const GameState* state_ = nullptr;
    IdleRest rest_;  // the host's keys, read while the game stands still
};

}  // namespace krast
