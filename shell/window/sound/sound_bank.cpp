// The fifteen sound slots: filled in load order from whole files, played one sound at a time.
#include "shell/window/sound/sound_bank.h"

#include <cstdio>
#include <fstream>
#include <optional>

#include "shell/window/sound/wav_limits.h"

namespace krast {

namespace {

// The whole file. Nothing when there is no such file; `why` is set when there is one but it cannot be
// used (not a regular file, too large, unreadable).
std::optional<std::vector<uint8_t>> ReadSoundFile(const std::filesystem::path& path, std::string* why) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) return std::nullopt;
    if (!std::filesystem::is_regular_file(status)) {
        *why = "not a regular file";
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        *why = error.message();
        return std::nullopt;
    }
    if (auto problem = SoundFileSizeProblem(size)) {
        *why = *problem;
        return std::nullopt;
    }
    std::vector<uint8_t> content(static_cast<size_t>(size));
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(content.data()), static_cast<std::streamsize>(size))) {
        *why = "cannot read it";
        return std::nullopt;
    }
    return content;
}

}  // namespace

int32_t SoundBank::Load(const std::string& fileName) {
    for (int32_t n = 0; n < kSoundSlots; ++n) {
        SoundSlot& slot = slots_[static_cast<size_t>(n)];
        if (slot.used) continue;
        slot.used = true;
        slot.fileName = fileName;
        const std::filesystem::path path = findFile_(fileName);
        if (auto file = ReadSoundFile(path, &slot.problem); file && !file->empty()) {
            slot.clip = output_.Decode(*file, &slot.problem);
        }
        if (!slot.problem.empty()) {
            std::fprintf(stderr, "krast: %s: %s; its sound stays silent\n", path.string().c_str(),
                         slot.problem.c_str());
        }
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
