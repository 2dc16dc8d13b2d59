// Reading a WAV file's header for its size, whatever chunks come before the samples, and the limits
// drawn from it.
#include "shell/window/sound/wav_limits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace krast {
namespace {

// A RIFF WAVE file from its chunks, each a four-letter id and its body (padded to an even size).
std::vector<uint8_t> Riff(const std::vector<std::pair<std::string, std::string>>& chunks) {
    std::string body = "WAVE";
    // Sizes are stored low byte first, as RIFF has them: 1001 is 0x3E9 and becomes E9 03 00 00.
    auto size = [](uint32_t n) { return std::string{char(n), char(n >> 8), char(n >> 16), char(n >> 24)}; };
    for (const auto& [id, content] : chunks) {
        body += id + size(static_cast<uint32_t>(content.size())) + content;
        // The pad byte is left out of the chunk's own size but counted in the RIFF size: 1001
        // bytes of samples declare 1001 and take up 1002.
        if (content.size() % 2) body += '\0';
    }
    const std::string file = "RIFF" + size(static_cast<uint32_t>(body.size())) + body;
    return {file.begin(), file.end()};
}

// A "fmt " chunk's body.
std::string Format(uint16_t encoding, uint16_t channels, uint32_t rate, uint16_t bits) {
    std::string f;
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) f += static_cast<char>(value >> (8 * i));
    };
    put(encoding, 2);
    put(channels, 2);
    put(rate, 4);
    // Bytes per second, then bytes per frame: 44100 Hz, 2 channels and 16 bits give 176400 and 4.
    put(rate * channels * bits / 8, 4);
    put(channels * bits / 8, 2);
    put(bits, 2);
    return f;
}

TEST(WavLimits, TheHeaderIsFoundPastOtherChunksAndRefusedWhenIncomplete) {
    const std::string samples(1001, 'x');
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        bool found;
    };
    // Data ahead of the format is refused even though both chunks are there. The short format, cut
    // to 12 bytes, ends before the frame size and the bits per sample.
    const Case cases[] = {
        {"plain", Riff({{"fmt ", Format(1, 2, 44100, 16)}, {"data", samples}}), true},
        {"odd-sized chunks before",
         Riff({{"LIST", "abc"}, {"fmt ", Format(1, 2, 44100, 16)}, {"junk", "z"}, {"data", samples}}), true},
        {"data before the format", Riff({{"data", samples}, {"fmt ", Format(1, 2, 44100, 16)}}), false},
        {"a short format", Riff({{"fmt ", Format(1, 2, 44100, 16).substr(0, 12)}, {"data", samples}}), false},
        {"no data", Riff({{"fmt ", Format(1, 2, 44100, 16)}}), false},
        {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto shape = ReadWavShape(c.file);
        ASSERT_EQ(shape.has_value(), c.found);
        if (!shape) continue;
        EXPECT_EQ(shape->encoding, 1);
        EXPECT_EQ(shape->channels, 2);
        EXPECT_EQ(shape->rate, 44100u);
        EXPECT_EQ(shape->bitsPerSample, 16);
        EXPECT_EQ(shape->dataBytes, 1001u);
    }
}

// The limits for mono 16-bit output at 22050 Hz, from the header's declared size: 4-bit ADPCM decodes
// to four times its size, a low rate grows with the conversion.
TEST(WavLimits, WhatDecodingCouldTakeIsBoundedFromTheHeader) {
    // Builds a tiny file that claims any size, so no case needs megabytes of samples. Its last six
    // bytes are the data chunk's size and a two-byte body, which is even and gets no pad; the loop
    // overwrites the four size bytes.
    auto withDeclaredSize = [](std::string format, uint32_t dataBytes) {
        auto file = Riff({{"fmt ", std::move(format)}, {"data", "12"}});
        for (int i = 0; i < 4; ++i) file[file.size() - 6 + i] = static_cast<uint8_t>(dataBytes >> (8 * i));
        return file;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        std::string problem;  // "" for none
    };
    // The larger of two sizes counts: the samples decoded as the file has them, and the sound
    // converted for output. The stereo file four bytes over the limit is refused although its
    // output would take only about 4 MiB. The 12,000,000 bytes in 8 channels are 1,500,000 frames,
    // which become 33,075,000 on going from 1000 to 22050 Hz, and at 2 bytes each 66,150,000
    // bytes, or 63.1 MiB.
    const Case cases[] = {
        {"16-bit stereo 44.1 kHz, 16 MiB", withDeclaredSize(Format(1, 2, 44100, 16), 16 << 20), ""},
        {"16-bit stereo 44.1 kHz, over 16 MiB", withDeclaredSize(Format(1, 2, 44100, 16), (16 << 20) + 4),
         "too long for a sound: 16.0 MiB once decoded (16 MiB at most)"},
        {"4-bit ADPCM mono 22050 Hz, 4 MiB", withDeclaredSize(Format(17, 1, 22050, 4), 4 << 20), ""},
        {"4-bit ADPCM mono 22050 Hz, 5 MiB", withDeclaredSize(Format(17, 1, 22050, 4), 5 << 20),
         "too long for a sound: 20 MiB once decoded (16 MiB at most)"},
        {"8-bit, 8 channels, 1 kHz, 12 MB", withDeclaredSize(Format(1, 8, 1000, 8), 12000000),
         "too long for a sound: 63.1 MiB once decoded (16 MiB at most)"},
        {"no channels", withDeclaredSize(Format(1, 0, 22050, 16), 100),
         "not a sound (0 channels of 16 bits at 22050 Hz)"},
        {"no rate", withDeclaredSize(Format(1, 1, 0, 16), 100),
         "not a sound (1 channels of 16 bits at 0 Hz)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A file within the limits gives an empty optional, which is compared as an empty text.
        EXPECT_EQ(WavSizeProblem(c.file, 22050, 2).value_or(""), c.problem);
    }
}

}  // namespace
}  // namespace krast
