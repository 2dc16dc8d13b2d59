// The player behind the sound bank: one sound at a time, in the background, to its end or repeated.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace krast {

// A sound ready for the output: samples already in the output's own format.
struct SoundClip {
    std::vector<uint8_t> samples;
};

class SoundOutput {
  public:
    virtual ~SoundOutput() = default;

    // Turns a whole WAV file into a clip; nothing, with `why` set, when the file is not a sound this
    // output can play or would take too much memory (see wav_limits.h).
    virtual std::shared_ptr<const SoundClip> Decode(std::span<const uint8_t> file, std::string* why) = 0;
    // Stops what plays and starts `clip`, once or repeated until stopped or replaced.
    virtual void Start(std::shared_ptr<const SoundClip> clip, bool loop) = 0;
    // Blocks until nothing plays any more: the sound ended, was stopped or replaced, or the output closed.
    virtual void WaitUntilSilent() = 0;
    // Stops what plays; waiters wake.
    virtual void Stop() = 0;
    // Stops for good: later starts are ignored and waits return at once (the program is quitting).
    virtual void Close() = 0;
};

}  // namespace krast
