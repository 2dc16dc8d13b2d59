// The fifteen sound slots: filled in load order from whole files, played one sound at a time.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/platform.h"
#include "shell/window/sound/sound_output.h"

namespace krast {

constexpr int kSoundSlots = 15;

// One slot: empty until a load reaches it; a failed load uses it up and leaves it silent.
struct SoundSlot {
    bool used = false;
    std::string fileName;                   // as the game named it
    std::shared_ptr<const SoundClip> clip;  // nothing: the slot plays nothing
    std::string problem;  // why a file that is there stays silent ("" when it plays or is missing)
};

class SoundBank {
  public:
    // `findFile` turns the game's file name into the path to read (see DataFilePath).
    using FileFinder = std::function<std::filesystem::path(const std::string& fileName)>;

    SoundBank(SoundOutput& output, FileFinder findFile) : output_(output), findFile_(std::move(findFile)) {}

    // Decodes the file into the first empty slot and returns its number, or -1 when every slot is used.
    // A file that is there but cannot be played (too large, not a sound) says why on standard error.
    int32_t Load(const std::string& fileName);

    // Does nothing with sound off, a number outside 0 to 14 or a silent slot. ToEnd blocks until the
    // sound has ended (or was stopped, or the output closed).
    void Play(int32_t slot, SoundMode mode);
    void Stop() { output_.Stop(); }

    // The menu's sound switch: switching off stops what plays; switching on starts nothing.
    void SetSoundOn(bool on);
    bool SoundOn() const { return soundOn_.load(std::memory_order_acquire); }

    const SoundSlot& Slot(int32_t slot) const { return slots_.at(static_cast<size_t>(slot)); }

  private:
    SoundOutput& output_;
    FileFinder findFile_;
    std::array<SoundSlot, kSoundSlots> slots_;
    std::atomic<bool> soundOn_{true};
};

}  // namespace krast
