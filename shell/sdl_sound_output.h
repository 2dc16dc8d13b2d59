// The sound output on SDL's audio device: WAV files converted to the device's format, mixed in its callback.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <memory>
#include <mutex>

#include "shell/sound_output.h"

namespace krast {

class SdlSoundOutput : public SoundOutput {
  public:
    // Opens the default audio device; nothing when there is none (the game then runs silent).
    static std::unique_ptr<SdlSoundOutput> Open();
    ~SdlSoundOutput() override;

    std::shared_ptr<const SoundClip> Decode(std::span<const uint8_t> file) override;
    void Start(std::shared_ptr<const SoundClip> clip, bool loop) override;
    void WaitUntilSilent() override;
    void Stop() override;
    void Close() override;

  private:
    SdlSoundOutput(SDL_AudioDeviceID device, const SDL_AudioSpec& spec) : device_(device), spec_(spec) {}
    static void Callback(void* self, Uint8* stream, int length);
    void Fill(Uint8* stream, int length);
    void Silence();  // under the lock

    SDL_AudioDeviceID device_;
    SDL_AudioSpec spec_;
    std::mutex mutex_;
    std::condition_variable silent_;
    std::shared_ptr<const SoundClip> playing_;  // nothing: silence
    size_t position_ = 0;
    bool loop_ = false;
    bool closed_ = false;
};

}  // namespace krast
