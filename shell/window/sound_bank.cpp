// The fifteen sound slots: filled in load order from whole files, played one sound at a time.
#include "shell/window/sound_bank.h"

#include <fstream>

namespace krast {

namespace {

// The whole file; false when it is not a regular file, cannot be read, or is empty (no sound in it).
bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& out) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size == 0 || !std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream in(path, std::ios::binary);
    out.resize(static_cast<size_t>(size));
    if (in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size))) return true;
    out.clear();
    return false;
}

}  // namespace

int32_t SoundBank::Load(const std::string& fileName) {
    for (int32_t n = 0; n < kSoundSlots; ++n) {
        SoundSlot& slot = slots_[static_cast<size_t>(n)];
        if (slot.used) continue;
        slot.used = true;
        slot.fileName = fileName;
        if (ReadWholeFile(findFile_(fileName), slot.file)) slot.clip = output_.Decode(slot.file);
        return n;
    }
    return -1;
}

void SoundBank::Play(int32_t slot, SoundMode mode) {
    if (!SoundOn() || slot < 0 || slot >= kSoundSlots) return;
    const auto& clip = slots_[static_cast<size_t>(slot)].clip;
    if (!clip) return;
    output_.Start(clip, mode == SoundMode::Loop);
    if (mode == SoundMode::ToEnd) output_.WaitUntilSilent();
}

void SoundBank::SetSoundOn(bool on) {
    soundOn_.store(on, std::memory_order_release);
    if (!on) output_.Stop();
}

}  // namespace krast
