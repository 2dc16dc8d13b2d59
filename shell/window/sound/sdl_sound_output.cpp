// The sound output on SDL's audio device: WAV files converted to one fixed format, mixed in its callback.
#include "shell/window/sound/sdl_sound_output.h"

#include <algorithm>
#include <cstring>

#include "shell/stderr_line.h"
#include "shell/window/sound/alsa_errors.h"
#include "shell/window/sound/wav_limits.h"

namespace krast {

namespace {

// Every clip is converted to this format once, when loaded; SDL converts it to the device's own.
SDL_AudioSpec PlaybackSpec() {
    SDL_AudioSpec spec{};
    spec.freq = 22050;
    spec.format = AUDIO_S16SYS;
    spec.channels = 1;
    spec.samples = 512;
    spec.silence = 0;
    return spec;
}

}  // namespace

void CopyAtVolume(Uint8* out, const Uint8* samples, size_t bytes, int percent) {
    if (percent >= 100) {
        std::memcpy(out, samples, bytes);
        return;
    }
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        int16_t sample = 0;
        std::memcpy(&sample, samples + i, 2);
        sample = static_cast<int16_t>(sample * percent / 100);
        std::memcpy(out + i, &sample, 2);
    }
}

SdlSoundOutput::SdlSoundOutput(std::chrono::milliseconds closeWhenSilentFor)
    : closeWhenSilentFor_(closeWhenSilentFor), keeper_([this] { KeepDevice(); }) {}

// Opens the device (paused: the callback runs once it is unpaused). The first time, also SDL's audio.
SDL_AudioDeviceID SdlSoundOutput::OpenDevice(bool firstTime) {
    if (firstTime) {
        QuietAlsaErrors();  // without a sound card, one line below instead of ALSA's several
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    }
    SDL_AudioSpec wanted = PlaybackSpec();
    wanted.callback = &SdlSoundOutput::Callback;
    wanted.userdata = this;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0 && firstTime) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return device;
}

// The device is open while a sound plays and for a while after; SDL's audio thread feeds it even
// paused, so it is closed once silent that long, and opened again by the next sound. SDL calls are
// made without the lock, which the callback takes.
void SdlSoundOutput::KeepDevice() {
    std::unique_lock lock(mutex_);
    bool firstTime = true;
    while (!ending_) {
        const bool toOpen = firstTime || (state_ == DeviceState::Closed && playing_);
        if (toOpen) {
            state_ = DeviceState::Opening;
            lock.unlock();
            const SDL_AudioDeviceID device = OpenDevice(firstTime);
            if (!device)
                SayOnStderr(std::string("no sound device (") + SDL_GetError() + "): the game runs silent");
            lock.lock();
            firstTime = false;
            probed_ = true;
            device_ = device;
            state_ = device ? DeviceState::Open : DeviceState::Missing;
            if (!device) Silence();  // nothing will ever play: waiters go on
            if (!playing_) silentSince_ = std::chrono::steady_clock::now();
            changed_.notify_all();
            if (device) {
                lock.unlock();
                SDL_PauseAudioDevice(device, 0);
                lock.lock();
            }
            continue;
        }
        if (state_ == DeviceState::Open && !playing_ && !closed_) {
            const auto closeAt = silentSince_ + closeWhenSilentFor_;
            if (std::chrono::steady_clock::now() < closeAt) {
                changed_.wait_until(lock, closeAt);
                continue;
            }
            state_ = DeviceState::Closed;  // from here the callback hands over silence only
            const SDL_AudioDeviceID device = device_;
            device_ = 0;
            lock.unlock();
            SDL_CloseAudioDevice(device);  // waits for the callback to finish
            lock.lock();
            continue;
        }
        changed_.wait(lock);
    }
    lock.unlock();
    SDL_TLSCleanup();  // what SDL kept for this thread (its error text): not an SDL thread, so not freed
                       // otherwise
}

SdlSoundOutput::~SdlSoundOutput() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    keeper_.join();
    Close();
    if (probed_ && state_ != DeviceState::Missing) {
        if (device_) SDL_CloseAudioDevice(device_);  // waits for the callback to finish
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlSoundOutput::WaitUntilReady() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return probed_; });
    return state_ != DeviceState::Missing;
}

bool SdlSoundOutput::DeviceOpen() {
    std::lock_guard lock(mutex_);
    return state_ == DeviceState::Open;
}

std::shared_ptr<const SoundClip> SdlSoundOutput::Decode(std::span<const uint8_t> file, std::string* why) {
    const SDL_AudioSpec target = PlaybackSpec();
    const int targetFrameBytes = SDL_AUDIO_BITSIZE(target.format) / 8 * target.channels;
    // SDL would allocate what the header declares, and its converter many times the sound: refuse first.
    if (auto problem = WavSizeProblem(file, static_cast<uint32_t>(target.freq), targetFrameBytes)) {
        *why = *problem;
        return nullptr;
    }
    SDL_RWops* in = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    SDL_AudioSpec source{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!in || !SDL_LoadWAV_RW(in, 1, &source, &samples, &length)) {
        *why = std::string("not a sound SDL can play (") + SDL_GetError() + ")";
        return nullptr;
    }
    auto clip = std::make_shared<SoundClip>();
    if (!Convert(std::span<const uint8_t>(samples, length), source, target, &clip->samples, why))
        clip = nullptr;
    SDL_FreeWAV(samples);
    return clip;
}

// Converts in pieces through an audio stream, so that memory stays near the size of the result, which
// may not pass kMaxSoundBytes.
bool SdlSoundOutput::Convert(std::span<const uint8_t> samples, const SDL_AudioSpec& source,
                             const SDL_AudioSpec& target, std::vector<uint8_t>* out, std::string* why) {
    SDL_AudioStream* stream = SDL_NewAudioStream(source.format, source.channels, source.freq, target.format,
                                                 target.channels, target.freq);
    if (!stream) {
        *why = std::string("cannot convert the sound (") + SDL_GetError() + ")";
        return false;
    }
    const size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(source.format) / 8 * source.channels);
    const size_t pieceBytes = std::max<size_t>(1, size_t{1 << 16} / frameBytes) * frameBytes;
    samples = samples.first(samples.size() - samples.size() % frameBytes);
    auto drain = [&] {
        const auto available = static_cast<size_t>(SDL_AudioStreamAvailable(stream));
        if (out->size() + available > kMaxSoundBytes) {
            *why = "too long for a sound: over " + MiB(kMaxSoundBytes) + " once converted";
            return false;
        }
        const size_t from = out->size();
        out->resize(from + available);
        return SDL_AudioStreamGet(stream, out->data() + from, static_cast<int>(available)) ==
               static_cast<int>(available);
    };
    bool ok = true;
    for (size_t at = 0; ok && at < samples.size(); at += pieceBytes) {
        const size_t n = std::min(pieceBytes, samples.size() - at);
        ok = SDL_AudioStreamPut(stream, samples.data() + at, static_cast<int>(n)) == 0 && drain();
    }
    ok = ok && SDL_AudioStreamFlush(stream) == 0 && drain();
    if (ok) out->shrink_to_fit();
    if (!ok && why->empty()) *why = std::string("cannot convert the sound (") + SDL_GetError() + ")";
    SDL_FreeAudioStream(stream);
    return ok;
}

void SdlSoundOutput::Start(std::shared_ptr<const SoundClip> clip, bool loop) {
    std::lock_guard lock(mutex_);
    if (closed_ || state_ == DeviceState::Missing || clip->samples.empty()) return;
    playing_ = std::move(clip);
    position_ = 0;
    loop_ = loop;
    if (state_ == DeviceState::Closed) changed_.notify_all();  // the keeper opens the device again
}

void SdlSoundOutput::WaitUntilSilent() {
    std::unique_lock lock(mutex_);
    ++waiters_;
    changed_.wait(lock, [this] { return !playing_; });
    --waiters_;
}

void SdlSoundOutput::Silence() {
    if (playing_) silentSince_ = std::chrono::steady_clock::now();
    playing_.reset();
    changed_.notify_all();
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
    // A device being closed takes nothing: a sound started meanwhile plays whole on the next one.
    while (playing_ && state_ == DeviceState::Open && written < wanted) {
        const auto& samples = playing_->samples;
        const size_t n = std::min(wanted - written, samples.size() - position_);
        CopyAtVolume(stream + written, samples.data() + position_, n,
                     volumePercent_.load(std::memory_order_relaxed));
        written += n;
        position_ += n;
        if (position_ == samples.size()) {
            position_ = 0;
            if (!loop_) Silence();
        }
    }
    std::memset(stream + written, 0, wanted - written);  // signed 16-bit silence
    if (tap_) tap_(stream, length);
}

}  // namespace krast
