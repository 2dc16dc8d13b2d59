// The fifteen sound slots: filled in load order from whole files, played one sound at a time.
#include "shell/sound_bank.h"

#include <fstream>
#include <iterator>

namespace krast {

namespace {

// The whole file, or nothing when it cannot be opened or read.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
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
