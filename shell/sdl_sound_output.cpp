// The sound output on SDL's audio device: WAV files converted to the device's format, mixed in its callback.
#include "shell/sdl_sound_output.h"

#include <algorithm>
#include <cstring>

namespace krast {

// Plays one clip at a time by copying bytes that already match the device, so the audio callback
// never converts anything. Opening settles the device format in spec_, and Decode turns each WAV
// into that format. Start hands over a clip, which Fill consumes on SDL's audio thread. The clip,
// its position and the loop and closed flags are shared between threads under mutex_; a null
// playing_ means silence, and clearing it wakes waiters.
std::unique_ptr<SdlSoundOutput> SdlSoundOutput::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    SDL_AudioSpec wanted{};
    wanted.freq = 22050;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    wanted.callback = &SdlSoundOutput::Callback;
    // The callback's user data is set once the object exists; the device starts paused.
    SDL_AudioSpec obtained{};
    std::unique_ptr<SdlSoundOutput> output(new SdlSoundOutput(0, wanted));
    wanted.userdata = output.get();
    // SDL may grant another rate, format or channel count than asked for, so later code relies on
    // obtained.
    output->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (output->device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Must precede unpausing, since Fill reads spec_.silence.
    output->spec_ = obtained;
    SDL_PauseAudioDevice(output->device_, 0);
    return output;
}

SdlSoundOutput::~SdlSoundOutput() {
    Close();
    SDL_CloseAudioDevice(device_);  // waits for the callback to finish
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<const SoundClip> SdlSoundOutput::Decode(std::span<const uint8_t> file) {
    SDL_RWops* in = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    if (!in) return nullptr;
    SDL_AudioSpec source{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL free the stream, on failure too.
    if (!SDL_LoadWAV_RW(in, 1, &source, &samples, &length)) return nullptr;
    auto clip = std::make_shared<SoundClip>();
    SDL_AudioCVT convert{};
    const int needed = SDL_BuildAudioCVT(&convert, source.format, source.channels, source.freq, spec_.format,
                                         spec_.channels, spec_.freq);
    if (needed < 0) {
        SDL_FreeWAV(samples);
        return nullptr;
    }
    if (needed == 0) {
        clip->samples.assign(samples, samples + length);
    } else {
        // Conversion happens in place, so the buffer needs room for its largest stage: 1000 bytes
        // with len_mult 4 reserve 4000. The excess is cut afterwards to len_cvt.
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
    // An empty looping clip would never advance Fill, which would spin while holding the lock.
    if (closed_ || clip->samples.empty()) return;
    playing_ = std::move(clip);
    position_ = 0;
    loop_ = loop;
}

void SdlSoundOutput::WaitUntilSilent() {
    std::unique_lock lock(mutex_);
    // A looping clip ends this wait only through Stop, Close or a later one-shot clip running out.
    silent_.wait(lock, [this] { return !playing_; });
}

// Takes no lock itself because Fill, Stop and Close call it already holding the non-recursive
// mutex_.
void SdlSoundOutput::Silence() {
    playing_.reset();
    silent_.notify_all();
}

void SdlSoundOutput::Stop() {
    std::lock_guard lock(mutex_);
    Silence();
}

void SdlSoundOutput::Close() {
    std::lock_guard lock(mutex_);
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
    // With 1024 bytes wanted and 300 left, a loop copies 300, rewinds and goes on from the start;
    // a one-shot clip stops, leaving 724 bytes for the silence fill.
    while (playing_ && written < wanted) {
        const auto& samples = playing_->samples;
        const size_t n = std::min(wanted - written, samples.size() - position_);
        std::memcpy(stream + written, samples.data() + position_, n);
        written += n;
        position_ += n;
        if (position_ == samples.size()) {
            position_ = 0;
            if (!loop_) Silence();
        }
    }
    std::memset(stream + written, spec_.silence, wanted - written);
}

}  // namespace krast
