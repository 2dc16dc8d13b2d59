// The sound a player hears, tick by tick; the files are decoded by FFmpeg's libraries.
#include "shell/video/sound_track.h"

#include <optional>

#include "shell/video/webm_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace krast {

namespace {

// The largest sound decoded: far beyond the game's (its ending's tune lasts half a minute).
constexpr size_t kMostSamples = size_t{kVideoSampleRate} * 600;

// Owns all that one decoding allocates, so each early return of DecodeSoundFile releases it. The
// free functions accept pointers that are still null, as when opening the file failed.
struct Decoding {
    AVFormatContext* file = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    ~Decoding() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&resampler);
        avcodec_free_context(&codec);
        avformat_close_input(&file);
    }
};

}  // namespace

// Packets go from the file to the decoder, its frames to the resampler, and the result is appended
// to one vector. Any failure gives up the whole sound; no partial one is returned.
std::optional<std::vector<int16_t>> DecodeSoundFile(const std::string& path, std::string* error) {
    Decoding d;
    auto fail = [&](const std::string& what) {
        *error = path + ": " + what;
        return std::nullopt;
    };
    if (!d.packet || !d.frame) return fail("out of memory");
    if (avformat_open_input(&d.file, path.c_str(), nullptr, nullptr) < 0) return fail("cannot open");
    if (avformat_find_stream_info(d.file, nullptr) < 0) return fail("not a sound");
    const AVCodec* decoder = nullptr;
    const int stream = av_find_best_stream(d.file, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder) return fail("not a sound");
    d.codec = avcodec_alloc_context3(decoder);
    if (!d.codec || avcodec_parameters_to_context(d.codec, d.file->streams[stream]->codecpar) < 0 ||
        avcodec_open2(d.codec, decoder, nullptr) < 0) {
        return fail("cannot decode its sound");
    }
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    if (swr_alloc_set_opts2(&d.resampler, &mono, AV_SAMPLE_FMT_S16, kVideoSampleRate, &d.codec->ch_layout,
                            d.codec->sample_fmt, d.codec->sample_rate, 0, nullptr) < 0 ||
        swr_init(d.resampler) < 0) {
        return fail("cannot convert its sound");
    }
    std::vector<int16_t> samples;
    // Converts one frame onto the end of samples; a null frame draws out what the resampler still
    // holds. False stops the decoding: the conversion failed or the sound passed kMostSamples.
    auto take = [&](const AVFrame* frame) {
        // An upper bound, so the vector is grown by it and then cut to what came. With room 1100
        // and 1024 samples converted, the last 76 are dropped again.
        const int room = swr_get_out_samples(d.resampler, frame ? frame->nb_samples : 0);
        if (room <= 0) return true;
        const size_t before = samples.size();
        samples.resize(before + static_cast<size_t>(room));
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(samples.data() + before)};
        const int got = swr_convert(d.resampler, out, room,
                                    frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr,
                                    frame ? frame->nb_samples : 0);
        samples.resize(before + static_cast<size_t>(std::max(got, 0)));
        return got >= 0 && samples.size() <= kMostSamples;
    };
    auto receive = [&]() {
        // Ends when the decoder wants another packet or is drained.
        while (avcodec_receive_frame(d.codec, d.frame) == 0) {
            if (!take(d.frame)) return false;
        }
        return true;
    };
    while (av_read_frame(d.file, d.packet) >= 0) {
        const bool ours = d.packet->stream_index == stream;
        const bool sent = !ours || avcodec_send_packet(d.codec, d.packet) >= 0;
        // Every packet read is released, also one of another stream or one the decoder refused,
        // before the next read reuses it.
        av_packet_unref(d.packet);
        if (!sent || !receive()) return fail("cannot decode its sound");
    }
    // A null packet makes the decoder hand over its delayed frames. They must pass through the
    // resampler before its own remainder is drawn, or the sound's end would be lost or out of
    // order.
    avcodec_send_packet(d.codec, nullptr);
    if (!receive() || !take(nullptr)) return fail("cannot decode its sound");
    return samples;
}

void SoundTrack::Load(const std::string& path, std::string* problem) {
    if (loaded_ >= kSlots) return;
    auto samples = DecodeSoundFile(path, problem);
    if (samples) slots_[loaded_] = std::make_shared<const std::vector<int16_t>>(std::move(*samples));
    // A sound that failed still uses up its slot; otherwise each later sound would move down one
    // number and Play would start the wrong one.
    ++loaded_;
}

void SoundTrack::Play(int32_t slot, SoundMode mode) {
    if (slot < 0 || slot >= kSlots || !slots_[slot])
        return;  // a silent slot leaves what plays, as the window
    // Starting the slot that already plays begins it again from its first sample.
    playing_ = slots_[slot];
    at_ = 0;
    loop_ = mode == SoundMode::Loop;
}

void SoundTrack::Stop() {
    playing_.reset();
}

// The span points into tick_, which the next call overwrites. Samples the sound does not fill stay
// zero.
std::span<const int16_t> SoundTrack::NextTick() {
    tick_.assign(kVideoSamplesPerTick, 0);
    // The test for an empty sound matters when looping: going back to index 0 would read past its
    // end.
    for (size_t i = 0; i < tick_.size() && playing_ && !playing_->empty(); ++i) {
        // Tested before each sample, so a loop goes on within the tick without a gap. If a tick
        // were 800 samples, a loop of 1000 would give its last 200 and then its first 600 in the
        // second tick.
        if (at_ == playing_->size()) {
            if (!loop_) {
                playing_.reset();
                break;
            }
            at_ = 0;
        }
        tick_[i] = (*playing_)[at_++];
    }
    return tick_;
}

}  // namespace krast
