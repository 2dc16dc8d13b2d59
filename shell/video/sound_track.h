// The sound a player hears, tick by tick: the game's fifteen sounds decoded from their files, one at a
// time, each new one in place of the last, loops looped.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/platform.h"

namespace krast {

// A sound file decoded to the video's rate, one channel. Nothing, with `error` set, when it is not a sound.
std::optional<std::vector<int16_t>> DecodeSoundFile(const std::string& path, std::string* error);

class SoundTrack {
  public:
    // The next slot gets the sound of `path` (silent when it cannot be decoded, with `problem` set).
    void Load(const std::string& path, std::string* problem);
    void Play(int32_t slot, SoundMode mode);
    void Stop();
    // The samples of the next tick.
    std::span<const int16_t> NextTick();

  private:
    static constexpr int kSlots = 15;
    std::array<std::shared_ptr<const std::vector<int16_t>>, kSlots> slots_;
    int loaded_ = 0;
    std::shared_ptr<const std::vector<int16_t>> playing_;
    size_t at_ = 0;
    bool loop_ = false;
    std::vector<int16_t> tick_;
};

}  // namespace krast
