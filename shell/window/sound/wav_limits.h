// The size limits that keep any WAV file in SOUND/ from taking much memory, checked before decoding.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace krast {

// The largest sound file read, and the largest sound once decoded or converted: minutes of sound,
// where the game's own last seconds.
constexpr uint64_t kMaxSoundBytes = uint64_t{16} << 20;

// What a WAV file's header declares about its samples.
struct WavShape {
    uint16_t encoding = 0;  // 1 PCM, 2 and 17 ADPCM, 3 float, ...
    uint16_t channels = 0;
    uint32_t rate = 0;  // frames a second
    uint16_t bitsPerSample = 0;
    uint64_t dataBytes = 0;  // the data chunk's size as declared (the file may be shorter)
};

// The header of a RIFF WAVE file: its "fmt " chunk and the size of the "data" chunk after it. Nothing
// when either is missing or cut short.
std::optional<WavShape> ReadWavShape(std::span<const uint8_t> file);

// Why a file of `fileBytes` bytes is not read as a sound, or nothing.
std::optional<std::string> SoundFileSizeProblem(uint64_t fileBytes);

// Why the WAV file must not be decoded for an output of `rate` frames a second, `frameBytes` bytes a
// frame ("too long: ..."), or nothing. Bounds what decoding and converting it could allocate,
// from the header alone.
std::optional<std::string> WavSizeProblem(std::span<const uint8_t> file, uint32_t rate, uint32_t frameBytes);

// "12.3 MiB", or "16 MiB" for a whole number: a size in a message.
std::string MiB(uint64_t bytes);

}  // namespace krast
