// The sound output on SDL's audio device: WAV files converted to one fixed format, mixed in its callback.
#include "shell/window/sdl_sound_output.h"

#include <algorithm>
#include <cstring>

namespace krast {

namespace {

// Every clip is converted to this format once, when loaded; SDL converts it to the device's own.
SDL_AudioSpec PlaybackSpec() {
    // Signed 16-bit mono at 22050 Hz is 2 bytes a sample, so a buffer of 512 samples is 1024
    // bytes, about 23 ms of sound.
    SDL_AudioSpec spec{};
    spec.freq = 22050;
    spec.format = AUDIO_S16SYS;
    spec.channels = 1;
    spec.samples = 512;
    spec.silence = 0;
    return spec;
}

}  // namespace

SdlSoundOutput::SdlSoundOutput() : opener_([this] { OpenDevice(); }) {}

void SdlSoundOutput::OpenDevice() {
    SDL_AudioDeviceID device = 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec wanted = PlaybackSpec();
        wanted.callback = &SdlSoundOutput::Callback;
        wanted.userdata = this;
        // No changes to the format are allowed, so the callback gets exactly PlaybackSpec's format
        // and Fill can copy clip bytes unconverted.
        device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (device == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    {
        std::lock_guard lock(mutex_);
        device_ = device;
        state_ = device ? DeviceState::Open : DeviceState::Missing;
        if (!device) Silence();  // nothing will ever play: waiters go on
    }
    changed_.notify_all();
    // SDL opens a device paused, so the callback runs only from here on. A clip started earlier
    // has waited in playing_ at position 0.
    if (device) SDL_PauseAudioDevice(device, 0);
    SDL_TLSCleanup();  // what SDL kept for this thread (its error text): not an SDL thread, so not freed otherwise
}

SdlSoundOutput::~SdlSoundOutput() {
    // The opener writes device_ and state_, so it must be done before the device is looked at and
    // closed.
    opener_.join();
    Close();
    if (device_) {
        // Must run without mutex_ held: the callback it waits for takes that lock in Fill. Close
        // has already released it.
        SDL_CloseAudioDevice(device_);  // waits for the callback to finish
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlSoundOutput::WaitUntilReady() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return state_ != DeviceState::Opening; });
    return state_ == DeviceState::Open;
}

std::shared_ptr<const SoundClip> SdlSoundOutput::Decode(std::span<const uint8_t> file) {
    SDL_RWops* in = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    if (!in) return nullptr;
    SDL_AudioSpec source{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close `in` itself, on failure too. The samples are SDL's own buffer, so each
    // way out below frees them with SDL_FreeWAV.
    if (!SDL_LoadWAV_RW(in, 1, &source, &samples, &length)) return nullptr;
    auto clip = std::make_shared<SoundClip>();
    SDL_AudioCVT convert{};
    const SDL_AudioSpec target = PlaybackSpec();
    const int needed = SDL_BuildAudioCVT(&convert, source.format, source.channels, source.freq, target.format,
                                         target.channels, target.freq);
    if (needed < 0) {
        SDL_FreeWAV(samples);
        return nullptr;
    }
    if (needed == 0) {
        clip->samples.assign(samples, samples + length);
    } else {
        // SDL converts in place and may need more room on the way than the result takes, so the
        // buffer is sized by len_mult and cut to len_cvt afterwards. An 8-bit mono clip at 11025
        // Hz grows about fourfold: twice for the sample size, twice for the rate.
        clip->samples.resize(static_cast<size_t>(length) * static_cast<size_t>(convert.len_mult));
        std::memcpy(clip->samples.data(), samples, length);
        convert.buf = clip->samples.data();
        convert.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&convert) != 0) {
            SDL_FreeWAV(samples);
            return nullptr;
        }
        clip->samples.resize(static_cast<size_t>(convert.len_cvt));
    }
    SDL_FreeWAV(samples);
    return clip;
}

void SdlSoundOutput::Start(std::shared_ptr<const SoundClip> clip, bool loop) {
    std::lock_guard lock(mutex_);
    // An empty clip must not get through: looping, it would keep Fill in its loop forever with the
    // lock held.
    if (closed_ || state_ == DeviceState::Missing || clip->samples.empty()) return;
    // The new clip replaces the one playing without waking waiters, so WaitUntilSilent goes on to
    // wait for this one too.
    playing_ = std::move(clip);
    position_ = 0;
    loop_ = loop;
}

void SdlSoundOutput::WaitUntilSilent() {
    std::unique_lock lock(mutex_);
    // A looping clip never ends by itself, so this returns only after Stop, Close or a missing
    // device.
    changed_.wait(lock, [this] { return !playing_; });
}

void SdlSoundOutput::Silence() {
    playing_.reset();
    changed_.notify_all();
}

void SdlSoundOutput::Stop() {
    std::lock_guard lock(mutex_);
    Silence();
}

void SdlSoundOutput::Close() {
    std::lock_guard lock(mutex_);
    // Set under the same lock as Silence, so no Start can slip a clip in afterwards.
    closed_ = true;
    Silence();
}

void SdlSoundOutput::Callback(void* self, Uint8* stream, int length) {
    static_cast<SdlSoundOutput*>(self)->Fill(stream, length);
}

void SdlSoundOutput::Fill(Uint8* stream, int length) {
    std::lock_guard lock(mutex_);
    size_t written = 0;
    const size_t wanted = static_cast<size_t>(length);
    // One pass copies up to the clip's end or the buffer's, whichever is nearer, so a short
    // looping clip may go round several times in one buffer.
    while (playing_ && written < wanted) {
        const auto& samples = playing_->samples;
        const size_t n = std::min(wanted - written, samples.size() - position_);
        std::memcpy(stream + written, samples.data() + position_, n);
        written += n;
        position_ += n;
        if (position_ == samples.size()) {
            position_ = 0;
            // This may free the clip, so `samples` must not be read after it; playing_ is now
            // empty and the loop ends.
            if (!loop_) Silence();
        }
    }
    std::memset(stream + written, 0, wanted - written);  // signed 16-bit silence
}

}  // namespace krast
