// The SDL sound output on SDL's dummy audio driver: decoding, waiting to the end, stopping, closing.
#include "shell/window/sound/sdl_sound_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace krast {
namespace {

using namespace std::chrono_literals;

// A PCM WAV file of `dataBytes` bytes of samples whose header declares `declaredBytes` (by default the
// same); the samples are a square wave.
std::vector<uint8_t> PcmWav(uint16_t bits, uint16_t channels, uint32_t rate, uint32_t dataBytes,
                            std::optional<uint32_t> declaredBytes = std::nullopt) {
    std::string header;
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) header += static_cast<char>(value >> (8 * i));
    };
    const uint16_t frameBytes = static_cast<uint16_t>(bits / 8 * channels);
    header += "RIFF";
    put(36 + declaredBytes.value_or(dataBytes), 4);
    header += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * frameBytes, 4);
    put(frameBytes, 2);
    put(bits, 2);
    header += "data";
    put(declaredBytes.value_or(dataBytes), 4);
    std::vector<uint8_t> file(header.begin(), header.end());
    file.resize(header.size() + dataBytes);
    for (uint32_t i = 0; i < dataBytes; ++i) file[header.size() + i] = (i / 64) % 2 ? 0x20 : 0xE0;
    return file;
}

// A mono 16-bit WAV file of `seconds` of a square wave.
std::vector<uint8_t> SquareWav(double seconds, int rate = 11025) {
    return PcmWav(16, 1, static_cast<uint32_t>(rate), static_cast<uint32_t>(seconds * rate) * 2);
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

std::shared_ptr<const SoundClip> Decode(SoundOutput& output, const std::vector<uint8_t>& file) {
    std::string why;
    return output.Decode(file, &why);
}

TEST_F(SdlSoundOutputTest, AWellFormedWavDecodesAndABrokenOneDoesNot) {
    EXPECT_NE(Decode(*output_, SquareWav(0.1)), nullptr);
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
    for (const auto& file : broken) {
        std::string why;
        EXPECT_EQ(output_->Decode(file, &why), nullptr) << file.size() << " bytes";
        EXPECT_NE(why, "") << file.size() << " bytes";
    }
}

// Whatever a file's header says, nothing larger than the limit is decoded or converted: such a file
// once crashed the converter (12,000,000 bytes of 8 channels at 1 kHz) or held gigabytes.
TEST_F(SdlSoundOutputTest, ASoundTooLargeOnceConvertedIsRefusedBeforeConverting) {
    struct Case {
        const char* what;
        std::function<std::vector<uint8_t>()> file;
        size_t convertedBytes;  // 0: refused
    };
    const uint32_t kMiB = 1 << 20;
    const Case cases[] = {
        {"8-bit, 8 channels, 1 kHz, 12,000,000 bytes", [] { return PcmWav(8, 8, 1000, 12000000 - 44); }, 0},
        {"8-bit mono 1 kHz, 1 MiB: 44 MiB once converted", [&] { return PcmWav(8, 1, 1000, kMiB); }, 0},
        {"16-bit mono 22050 Hz, just over the limit", [&] { return PcmWav(16, 1, 22050, 16 * kMiB + 2); }, 0},
        {"a header declaring 4 GiB of samples", [] { return PcmWav(16, 1, 22050, 4000, 0xFFFFFFF0); }, 0},
        {"a header declaring 20 MiB, the file cut short",
         [&] { return PcmWav(16, 2, 44100, 4000, 20 * kMiB); }, 0},
        {"16-bit mono 22050 Hz, 15 MiB: plays as it is", [&] { return PcmWav(16, 1, 22050, 15 * kMiB); },
         15 * kMiB},
        {"16-bit stereo 44.1 kHz, 12 MiB: a quarter once converted",
         [&] { return PcmWav(16, 2, 44100, 12 * kMiB); }, 3 * kMiB},
        {"8-bit mono 11025 Hz, 3.75 MiB: four times as large",
         [&] { return PcmWav(8, 1, 11025, 15 * kMiB / 4); }, 15 * kMiB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        const auto clip = output_->Decode(c.file(), &why);
        if (c.convertedBytes == 0) {
            EXPECT_EQ(clip, nullptr);
            EXPECT_NE(why.find("too "), std::string::npos) << why;
            EXPECT_NE(why.find("16 MiB at most"), std::string::npos) << why;
        } else {
            ASSERT_NE(clip, nullptr) << why;
            EXPECT_NEAR(static_cast<double>(clip->samples.size()), static_cast<double>(c.convertedBytes),
                        4096);
        }
    }
}

// SDL's dummy driver takes the samples in real time, so the wait lasts about as long as the sound: it
// is still waiting well before a three-second sound can have been taken, and returns once it has (the
// test would hang otherwise).
TEST_F(SdlSoundOutputTest, WaitingReturnsWhenTheSoundHasEnded) {
    output_->Start(Decode(*output_, SquareWav(3)), false);
    auto wait = std::async(std::launch::async, [&] { output_->WaitUntilSilent(); });
    EXPECT_EQ(wait.wait_for(100ms), std::future_status::timeout)
        << "the wait returned while the sound played";
    wait.get();
    output_->WaitUntilSilent();  // silent now: returns at once
}

// The device opens in the background: a sound started before it is open still plays to its end, and
// with no device at all nothing waits.
TEST(SdlSoundOutputOpeningTest, ASoundStartedWhileTheDeviceOpensPlaysAndWithoutADeviceNothingWaits) {
    for (const char* driver : {"dummy", "no-such-driver"}) {
        SCOPED_TRACE(driver);
        setenv("SDL_AUDIODRIVER", driver, 1);
        SdlSoundOutput output;
        output.Start(Decode(output, SquareWav(0.1)), false);
        output.WaitUntilSilent();
        EXPECT_EQ(output.WaitUntilReady(), std::string(driver) == "dummy");
        output.Start(Decode(output, SquareWav(0.1)), true);
        if (std::string(driver) != "dummy") output.WaitUntilSilent();  // silent for good: returns at once
    }
}

// Looks at `holds` until it is true, up to five seconds: a state another thread reaches without a signal.
bool Eventually(const std::function<bool()>& holds) {
    for (int i = 0; i < 500; ++i) {
        if (holds()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// Waits up to five seconds for the device to be open or closed as asked.
bool DeviceBecomes(SdlSoundOutput& output, bool open) {
    return Eventually([&] { return output.DeviceOpen() == open; });
}

// The device closes once silent a while (SDL's audio thread goes with it) and opens again for the next
// sound, which the device then gets whole from its first sample; it stays open while a sound repeats.
TEST(SdlSoundOutputClosingTest, ASoundAfterTheDeviceClosedIsHeardFromItsStartAndARepeatKeepsItOpen) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlSoundOutput output(50ms);
    if (!output.WaitUntilReady()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    std::mutex heardMutex;
    std::condition_variable heardMore;
    std::vector<uint8_t> heard;
    output.SetDeviceTap([&](const Uint8* samples, int length) {
        {
            std::lock_guard lock(heardMutex);
            heard.insert(heard.end(), samples, samples + length);
        }
        heardMore.notify_all();
    });
    ASSERT_TRUE(DeviceBecomes(output, false)) << "the device stayed open with nothing to play";

    const auto clip = Decode(output, SquareWav(0.2));
    ASSERT_NE(clip, nullptr);
    output.Start(clip, false);
    output.WaitUntilSilent();
    {
        std::lock_guard lock(heardMutex);
        const auto first = std::find_if(heard.begin(), heard.end(), [](uint8_t b) { return b != 0; });
        ASSERT_GE(heard.end() - first, static_cast<std::ptrdiff_t>(clip->samples.size()));
        EXPECT_TRUE(std::equal(clip->samples.begin(), clip->samples.end(), first))
            << "the device did not get the sound whole from its first sample";
    }
    ASSERT_TRUE(DeviceBecomes(output, false)) << "the device stayed open after the sound";

    const auto repeating = Decode(output, SquareWav(0.05));  // as long as the delay
    ASSERT_NE(repeating, nullptr);
    output.Start(repeating, true);
    ASSERT_TRUE(DeviceBecomes(output, true));
    {  // the device has played six times the delay before a silent device closes
        std::unique_lock lock(heardMutex);
        const size_t from = heard.size();
        ASSERT_TRUE(heardMore.wait_for(lock, 10s,
                                       [&] { return heard.size() >= from + 6 * repeating->samples.size(); }));
    }
    EXPECT_TRUE(output.DeviceOpen()) << "the device closed under a repeating sound";
    output.Stop();
    EXPECT_TRUE(DeviceBecomes(output, false));
}

TEST_F(SdlSoundOutputTest, StopAndCloseWakeAWaitOnARepeatingSound) {
    std::mutex heardMutex;
    std::condition_variable heardMore;
    size_t heard = 0;  // bytes handed to the device
    output_->SetDeviceTap([&](const Uint8*, int length) {
        {
            std::lock_guard lock(heardMutex);
            heard += static_cast<size_t>(length);
        }
        heardMore.notify_all();
    });
    for (bool close : {false, true}) {
        SCOPED_TRACE(close ? "Close" : "Stop");
        const auto clip = Decode(*output_, SquareWav(0.05));
        ASSERT_NE(clip, nullptr);
        output_->Start(clip, true);
        auto wait = std::async(std::launch::async, [&] { output_->WaitUntilSilent(); });
        EXPECT_TRUE(Eventually([&] { return output_->WaitersNow() == 1; })) << "the wait never began";
        {  // the sound has come round to its start three times while the wait goes on
            std::unique_lock lock(heardMutex);
            const size_t from = heard;
            EXPECT_TRUE(heardMore.wait_for(lock, 10s, [&] {
                return heard >= from + 3 * clip->samples.size();
            })) << "the device was not given the sound";
        }
        EXPECT_EQ(wait.wait_for(0s), std::future_status::timeout) << "a repeating sound ended by itself";
        if (close) {
            output_->Close();
        } else {
            output_->Stop();
        }
        wait.get();
    }
    output_->SetDeviceTap({});  // before what it counts into goes
    output_->Start(Decode(*output_, SquareWav(5)), false);
    output_->WaitUntilSilent();  // closed: nothing starts, nothing waits
}

}  // namespace
}  // namespace krast
