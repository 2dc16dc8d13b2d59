// The size limits that keep any WAV file in SOUND/ from taking much memory, checked before decoding.
#include "shell/window/sound/wav_limits.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace krast {

namespace {

uint32_t Little32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t Little16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// The bytes a decoder gives each sample: at least 16 bits for compressed sound, 32 above 16 bits.
uint64_t DecodedSampleBytes(uint16_t bitsPerSample) {
    if (bitsPerSample == 8) return 1;
    return bitsPerSample <= 16 ? 2 : 4;
}

}  // namespace

std::optional<WavShape> ReadWavShape(std::span<const uint8_t> file) {
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 ||
        std::memcmp(file.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    std::optional<WavShape> shape;
    size_t at = 12;
    while (file.size() - at >= 8) {
        const uint8_t* chunk = file.data() + at;
        const uint32_t size = Little32(chunk + 4);
        if (std::memcmp(chunk, "data", 4) == 0) {
            if (shape) shape->dataBytes = size;
            return shape;  // a data chunk before any format chunk: not a sound
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && file.size() - at - 8 >= 16) {
            shape = WavShape{Little16(chunk + 8), Little16(chunk + 10), Little32(chunk + 12),
                             Little16(chunk + 22), 0};
        }
        const uint64_t next = at + 8 + uint64_t{size} + (size & 1);  // chunks are padded to even sizes
        if (next > file.size()) break;
        at = static_cast<size_t>(next);
    }
    return std::nullopt;
}

std::optional<std::string> SoundFileSizeProblem(uint64_t fileBytes) {
    if (fileBytes <= kMaxSoundBytes) return std::nullopt;
    return "too large for a sound: " + std::to_string(fileBytes) + " bytes (" + MiB(kMaxSoundBytes) +
           " at most)";
}

std::optional<std::string> WavSizeProblem(std::span<const uint8_t> file, uint32_t rate, uint32_t frameBytes) {
    if (auto problem = SoundFileSizeProblem(file.size())) return problem;
    const auto shape = ReadWavShape(file);
    if (!shape) return std::nullopt;  // not a WAV file the decoder can read: it refuses it itself
    if (shape->channels == 0 || shape->bitsPerSample == 0 || shape->rate == 0) {
        return "not a sound (" + std::to_string(shape->channels) + " channels of " +
               std::to_string(shape->bitsPerSample) + " bits at " + std::to_string(shape->rate) + " Hz)";
    }
    // Compressed sound declares its bits per sample too (4 for ADPCM): the frames are at most these.
    const uint64_t frames = shape->dataBytes * 8 / (uint64_t{shape->channels} * shape->bitsPerSample);
    const uint64_t decoded = frames * shape->channels * DecodedSampleBytes(shape->bitsPerSample);
    const uint64_t converted = (frames * rate + shape->rate - 1) / shape->rate * frameBytes;
    const uint64_t largest = std::max({shape->dataBytes, decoded, converted});
    if (largest <= kMaxSoundBytes) return std::nullopt;
    return "too long for a sound: " + MiB(largest) + " once decoded (" + MiB(kMaxSoundBytes) + " at most)";
}

std::string MiB(uint64_t bytes) {
    char text[32];
    const double mib = static_cast<double>(bytes) / (1 << 20);
    std::snprintf(text, sizeof text, bytes % (1 << 20) == 0 ? "%.0f MiB" : "%.1f MiB", mib);
    return text;
}

}  // namespace krast
