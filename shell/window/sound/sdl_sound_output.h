// The sound output on SDL's audio device: WAV files converted to one fixed format, mixed in its callback.
#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "shell/window/sound/sound_output.h"

namespace krast {

// Copies `bytes` of signed 16-bit samples to `out`, each scaled to `percent` (100: unchanged).
void CopyAtVolume(Uint8* out, const Uint8* samples, size_t bytes, int percent);

class SdlSoundOutput : public SoundOutput {
  public:
    // How long the device stays open once nothing plays: then it is closed, and SDL's audio thread
    // with it, so that a game at rest costs nothing; the next sound opens it again.
    static constexpr std::chrono::milliseconds kCloseWhenSilentFor{3000};

    // Starts opening the default audio device in the background (probing for one can take a
    // noticeable time), so the window and the game start at once. Sounds decode at once; one started
    // before the device is open plays, from its start, once it is; with no device the output falls
    // silent for good.
    explicit SdlSoundOutput(std::chrono::milliseconds closeWhenSilentFor = kCloseWhenSilentFor);
    ~SdlSoundOutput() override;

    // Waits for the first opening of the device; true when it opened.
    bool WaitUntilReady();
    // Whether the device is open now (tests: it closes when silent and opens again for a sound).
    bool DeviceOpen();
    // Tests: how many calls wait in WaitUntilSilent now.
    int WaitersNow() {
        std::lock_guard lock(mutex_);
        return waiters_;
    }
    // Tests: called on SDL's audio thread with every block of samples handed to the device.
    void SetDeviceTap(std::function<void(const Uint8*, int)> tap) {
        std::lock_guard lock(mutex_);
        tap_ = std::move(tap);
    }

    std::shared_ptr<const SoundClip> Decode(std::span<const uint8_t> file, std::string* why) override;
    void Start(std::shared_ptr<const SoundClip> clip, bool loop) override;
    void WaitUntilSilent() override;
    void Stop() override;
    void Close() override;

    // The volume, 0 to 100 percent, applied as the samples go to the device (any thread).
    void SetVolume(int percent) { volumePercent_.store(percent, std::memory_order_relaxed); }

  private:
    // Closed: opened once, closed while silent. Missing: none could be opened; silent for good.
    enum class DeviceState { Opening, Open, Closed, Missing };

    void KeepDevice();                             // the keeper thread: opens and closes the device
    SDL_AudioDeviceID OpenDevice(bool firstTime);  // without the lock
    static bool Convert(std::span<const uint8_t> samples, const SDL_AudioSpec& source,
                        const SDL_AudioSpec& target, std::vector<uint8_t>* out, std::string* why);
    static void Callback(void* self, Uint8* stream, int length);
    void Fill(Uint8* stream, int length);
    void Silence();  // under the lock

    std::mutex mutex_;
    std::condition_variable changed_;  // the sound fell silent or started, or the device state changed
    const std::chrono::milliseconds closeWhenSilentFor_;
    SDL_AudioDeviceID device_ = 0;
    DeviceState state_ = DeviceState::Opening;
    bool probed_ = false;                       // the first opening is over
    std::shared_ptr<const SoundClip> playing_;  // nothing: silence
    std::chrono::steady_clock::time_point silentSince_;
    size_t position_ = 0;
    bool loop_ = false;
    bool closed_ = false;
    bool ending_ = false;  // the destructor runs: the keeper stops
    int waiters_ = 0;      // in WaitUntilSilent
    std::function<void(const Uint8*, int)> tap_;
    std::atomic<int> volumePercent_{100};
    std::thread keeper_;  // last: starts once everything above exists
};

}  // namespace krast
