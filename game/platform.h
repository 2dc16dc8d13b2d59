// The one seam between the game core and whatever hosts it (window, headless run, tests, browser).
#pragma once

#include <cstdint>

namespace krast {

class BackBuffer;

// The eight key flags (the game's keyDown[0..7]), in the order of a key mask's bits.
enum KeyFlag : uint8_t {
    kFlagLeft,
    kFlagRight,
    kFlagUp,
    kFlagDown,
    kFlagSpace,
    kFlagEnter,
    kFlagTab,
    kFlagShift
};
constexpr int kKeyFlagCount = 8;

// A key mask's bit for each flag: bit i is keyDown[i].
constexpr uint8_t kBitLeft = 1u << kFlagLeft;
constexpr uint8_t kBitRight = 1u << kFlagRight;
constexpr uint8_t kBitUp = 1u << kFlagUp;
constexpr uint8_t kBitDown = 1u << kFlagDown;
constexpr uint8_t kBitSpace = 1u << kFlagSpace;
constexpr uint8_t kBitEnter = 1u << kFlagEnter;
constexpr uint8_t kBitTab = 1u << kFlagTab;
constexpr uint8_t kBitShift = 1u << kFlagShift;

// How a sound slot is played: in the background, to its end while the game waits, or repeated until stopped.
enum class SoundMode : uint8_t { Background, ToEnd, Loop };

// Everything the game core needs from its host. All calls come from the game thread.
class Platform {
  public:
    virtual ~Platform() = default;

    // Waits for the next tick, then has `frame` shown (the game's WaitFrame). Headless: returns at once.
    virtual void WaitFrame(const BackBuffer& frame) = 0;

    // The one read of the eight key-held flags, as a mask of the kBit values. `polling` marks a read made in
    // a loop without tick waits; a window host may block it until the keys change or a tick passes.
    virtual uint8_t ReadKeys(bool polling) = 0;

    // Reads one sound file into the next free slot; called fifteen times before anything plays.
    virtual void LoadSound(const char* fileName) = 0;

    // Plays a slot in the given mode; does nothing for a number outside 0 to 14, a silent slot or sound off.
    virtual void PlaySound(int32_t slot, SoundMode mode) = 0;

    // Stops whatever sound is playing.
    virtual void StopSound() = 0;

    // Whether the frames drawn now are never shown (a quick replay shows only where it ends): the game
    // may then put off drawing what a later frame draws over. The picture stays the same.
    virtual bool FramesUnseen() { return false; }

    // Not called by the game: for the replay layer between it and the host (demo/idle_rest.h). In place of
    // waiting for the next tick while the game stands still on `mask`: sleeps until the keys differ from
    // it, the host has something for the game, or `mostTicks` ticks have begun; returns how many ticks
    // began meanwhile. A host that cannot sleep so returns 0 at once, and the tick is waited for as usual.
    virtual uint32_t RestUntilKeysChange(uint8_t /*mask*/, uint32_t /*mostTicks*/) { return 0; }
    // The most ticks a rest lasts (RestUntilKeysChange's `mostTicks`). The reads of the ticks slept through
    // are made only when the rest ends, so what a host keeps of them (a recording, a session) lags by up to
    // a rest: about a second unless the host may lag longer.
    virtual uint32_t LongestRest() { return 18; }
};

// Thrown by a host from any call above to end the game thread: the program quits, or a demo ran out.
struct GameStopped {};

}  // namespace krast
