// The SDL sound output on SDL's dummy audio driver: decoding, waiting to the end, stopping, closing.
#include "shell/window/sdl_sound_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>

namespace krast {
namespace {

using namespace std::chrono_literals;

// A mono 16-bit WAV file of `seconds` of a square wave.
std::vector<uint8_t> SquareWav(double seconds, int rate = 11025) {
    const auto samples = static_cast<uint32_t>(seconds * rate);
    std::vector<uint8_t> file;
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    auto tag = [&](const char* text) {
        for (int i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(text[i]));
    };
    tag("RIFF");
    put(36 + samples * 2, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(static_cast<uint32_t>(rate), 4);
    put(static_cast<uint32_t>(rate) * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i) put((i / 20) % 2 ? 0x2000 : 0xE000, 2);
    return file;
}

class SdlSoundOutputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        output_ = std::make_unique<SdlSoundOutput>();
        if (!output_->WaitUntilReady()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    }
    std::unique_ptr<SdlSoundOutput> output_;
};

TEST_F(SdlSoundOutputTest, AWellFormedWavDecodesAndABrokenOneDoesNot) {
    EXPECT_NE(output_->Decode(SquareWav(0.1)), nullptr);
    const std::vector<std::vector<uint8_t>> broken = {
        {},
        {'R', 'I', 'F', 'F'},
        std::vector<uint8_t>(100, 0x55),
        [] {
            auto file = SquareWav(0.1);
            file[20] = 77;  // an unknown encoding
            return file;
        }(),
    };
    for (const auto& file : broken) EXPECT_EQ(output_->Decode(file), nullptr) << file.size() << " bytes";
}

// SDL's dummy driver takes the samples in real time, so the wait lasts about as long as the sound.
TEST_F(SdlSoundOutputTest, WaitingReturnsWhenTheSoundHasEnded) {
    const auto started = std::chrono::steady_clock::now();
    output_->Start(output_->Decode(SquareWav(0.3)), false);
    auto wait = std::async(std::launch::async, [&] { output_->WaitUntilSilent(); });
    if (wait.wait_for(10s) != std::future_status::ready) {
        output_->Close();  // wakes the wait, so the test ends
        FAIL() << "still waiting 10 s after a 0.3 s sound started";
    }
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_GE(waited, 200ms) << "the wait returned before the sound could have played";
}

// The device opens in the background: a sound started before it is open still plays to its end, and
// with no device at all nothing waits.
TEST(SdlSoundOutputOpeningTest, ASoundStartedWhileTheDeviceOpensPlaysAndWithoutADeviceNothingWaits) {
    for (const char* driver : {"dummy", "no-such-driver"}) {
        SCOPED_TRACE(driver);
        setenv("SDL_AUDIODRIVER", driver, 1);
        SdlSoundOutput output;
        output.Start(output.Decode(SquareWav(0.1)), false);
        output.WaitUntilSilent();
        EXPECT_EQ(output.WaitUntilReady(), std::string(driver) == "dummy");
        output.Start(output.Decode(SquareWav(0.1)), true);
        if (std::string(driver) != "dummy") output.WaitUntilSilent();  // silent for good: returns at once
    }
}

TEST_F(SdlSoundOutputTest, StopAndCloseWakeAWaitOnARepeatingSound) {
    for (bool close : {false, true}) {
        output_->Start(output_->Decode(SquareWav(0.05)), true);
        auto wait = std::async(std::launch::async, [&] { output_->WaitUntilSilent(); });
        EXPECT_EQ(wait.wait_for(200ms), std::future_status::timeout)
            << "a repeating sound never ends by itself";
        if (close) {
            output_->Close();
        } else {
            output_->Stop();
        }
        wait.get();
    }
    output_->Start(output_->Decode(SquareWav(5)), false);
    output_->WaitUntilSilent();  // closed: nothing starts, nothing waits
}

}  // namespace
}  // namespace krast
