// The sound output on SDL's audio device: WAV files converted to one fixed format, mixed in its callback.
#pragma once

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "shell/window/sound_output.h"

namespace krast {

// Copies `bytes` of signed 16-bit samples to `out`, each scaled to `percent` (100: unchanged).
void CopyAtVolume(Uint8* out, const Uint8* samples, size_t bytes, int percent);

class SdlSoundOutput : public SoundOutput {
  public:
    // Starts opening the default audio device in the background (probing for one can take a
    // noticeable time), so the window and the game start at once. Sounds decode at once; one started
    // before the device is open plays once it is; with no device the output falls silent for good.
    SdlSoundOutput();
    ~SdlSoundOutput() override;

    // Waits for the device; true when it opened.
    bool WaitUntilReady();

    std::shared_ptr<const SoundClip> Decode(std::span<const uint8_t> file, std::string* why) override;
    void Start(std::shared_ptr<const SoundClip> clip, bool loop) override;
    void WaitUntilSilent() override;
    void Stop() override;
    void Close() override;

    // The volume, 0 to 100 percent, applied as the samples go to the device (any thread).
    void SetVolume(int percent) { volumePercent_.store(percent, std::memory_order_relaxed); }

  private:
    enum class DeviceState { Opening, Open, Missing };

    void OpenDevice();
    static bool Convert(std::span<const uint8_t> samples, const SDL_AudioSpec& source,
                        const SDL_AudioSpec& target, std::vector<uint8_t>* out, std::string* why);
    static void Callback(void* self, Uint8* stream, int length);
    void Fill(Uint8* stream, int length);
    void Silence();  // under the lock

    std::mutex mutex_;
    std::condition_variable changed_;  // the sound fell silent, or the device state changed
    SDL_AudioDeviceID device_ = 0;
    DeviceState state_ = DeviceState::Opening;
    std::shared_ptr<const SoundClip> playing_;  // nothing: silence
    size_t position_ = 0;
    bool loop_ = false;
    bool closed_ = false;
    std::atomic<int> volumePercent_{100};
    std::thread opener_;  // last: starts once everything above exists
};

}  // namespace krast
