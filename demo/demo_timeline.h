// The controls of a demo being watched: where it is, pause and step, speed, seeking and taking over. Asked
// for on the player's thread, carried out by the game thread at its next key read; what each command does
// in each state is Theatre's (theatre.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "game/platform.h"

namespace krast {

// How fast a watched demo goes, slowest first.
enum class ReplaySpeed : uint8_t { Half, Normal, Twice, FourTimes, EightTimes, Fastest };
constexpr int kReplaySpeeds = 6;

// How a speed is kept: one frame in `stride` is shown, each for `repeat` ticks.
struct FramePace {
    unsigned stride = 1;
    unsigned repeat = 1;
};
FramePace PaceOf(ReplaySpeed speed);

// How far back a rewind of the player's own game starts: about five seconds of play (a read a tick).
constexpr uint64_t kRewindReads = 91;

class DemoTimeline {
  public:
    // Game thread: a demo of `length` reads is watched from read `position` (a new one, or after a seek);
    // `paused` pauses it there.
    void Start(uint64_t length, uint64_t position, bool paused = false);
    // Game thread: the keyboard has taken over; the timeline has nothing more to show.
    void End();
    // Game thread: the demo is at the read past its last, and waits there, paused.
    void ReachEnd() {
        paused_ = true;
        atEnd_ = true;
    }
    // Game thread: the reads handed to the game so far.
    void SetPosition(uint64_t position) { position_.store(position, std::memory_order_relaxed); }

    // Any thread.
    bool Active() const { return active_.load(); }
    uint64_t Length() const { return length_.load(); }
    uint64_t Position() const { return position_.load(std::memory_order_relaxed); }
    bool Paused() const { return paused_.load(); }
    bool AtEnd() const { return atEnd_.load(); }
    ReplaySpeed Speed() const { return speed_.load(); }
    // Where a seek asked for goes (the position shown until it is reached).
    std::optional<uint64_t> SeekTarget() const;

    // Any thread: the player's commands. Each does nothing while no demo is watched.
    void SeekTo(uint64_t read);  // clamped to the demo's last read, so that it is still watched
    void SeekBy(int64_t reads);  // from the seek under way, else from the position
    void TogglePause();
    void StepOne();  // while paused: one more read
    void Faster();
    void Slower();
    void TakeOver();  // the keyboard takes over at the next read

    // Game thread: the commands to carry out.
    std::optional<uint64_t> TakeSeek();
    bool TakeStep();
    bool TakeTakeOver() { return takeOver_.exchange(false); }

  private:
    static constexpr uint64_t kNoSeek = UINT64_MAX;
    std::atomic<bool> active_{false};
    std::atomic<uint64_t> length_{0};
    std::atomic<uint64_t> position_{0};
    std::atomic<uint64_t> seek_{kNoSeek};
    std::atomic<bool> paused_{false};
    std::atomic<bool> atEnd_{false};
    std::atomic<uint32_t> steps_{0};  // asked for and not yet taken
    std::atomic<bool> takeOver_{false};
    std::atomic<ReplaySpeed> speed_{ReplaySpeed::Normal};
};

}  // namespace krast
