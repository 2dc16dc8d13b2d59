// A WebM file of the game's pictures and sound, through FFmpeg's libraries.
#include "shell/video/webm_writer.h"

#include <algorithm>
#include <filesystem>
#include <thread>
#include <vector>

#include "base/safe_file_write.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace krast {

namespace {

// A tick is 55 ms: 11/200 of a second, so each picture is one step of the video's clock.
constexpr AVRational kTick = {11, 200};
constexpr int kSoundBitRate = 64000;

// av_strerror writes a general message even for a code it doesn't know, so the text is usable
// without checking its result.
std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

// Owns the FFmpeg objects of one recording. Each pointer is null until Open makes it, so an Open
// that fails halfway can destroy this at any stage. videoStream and soundStream belong to `file`
// and are freed with it.
struct WebmWriter::Streams {
    AVFormatContext* file = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* sound = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* soundStream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* samples = nullptr;
    AVPacket* packet = nullptr;
    std::vector<int16_t> pending;  // sound not yet a whole Opus frame
    // Counted in samples, since the Opus encoder's time base is one sample.
    int64_t soundPts = 0;

    ~Streams() {
        av_packet_free(&packet);
        av_frame_free(&samples);
        av_frame_free(&picture);
        sws_freeContext(scaler);
        avcodec_free_context(&sound);
        avcodec_free_context(&video);
        if (file) {
            // avformat_free_context doesn't close the output, so it is closed first, while `file`
            // still holds it.
            if (file->pb) avio_closep(&file->pb);
            avformat_free_context(file);
        }
    }

    // Hands what `codec` has ready to the file.
    bool Drain(AVCodecContext* codec, AVStream* stream, std::string* error) {
        // One frame sent may give no packet or several, so packets are taken until the encoder
        // wants more input (EAGAIN) or, once flushed, has no more (EOF). Both count as success.
        for (;;) {
            const int got = avcodec_receive_packet(codec, packet);
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
            if (got < 0) {
                *error = "cannot encode: " + AvError(got);
                return false;
            }
            // One tick in the encoder's time base, set before the rescale so that it is converted
            // along with the timestamps.
            if (codec == video) packet->duration = 1;
            // The muxer may choose its own stream time base when the header is written. With
            // milliseconds, picture 3 goes from 3 ticks to 165.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // Takes over the packet's data and leaves `packet` blank for the next round. It may
            // hold packets back to put sound and pictures in time order.
            const int written = av_interleaved_write_frame(file, packet);
            if (written < 0) {
                *error = "cannot write: " + AvError(written);
                return false;
            }
        }
    }

    // A null `frame` starts the flush: the encoder gives up what it still holds, and takes no more
    // frames after that. Draining after each send keeps the encoder ready for the next one.
    bool Send(AVCodecContext* codec, AVStream* stream, AVFrame* frame, std::string* error) {
        const int sent = avcodec_send_frame(codec, frame);
        if (sent < 0) {
            *error = "cannot encode: " + AvError(sent);
            return false;
        }
        return Drain(codec, stream, error);
    }
};

WebmWriter::~WebmWriter() {
    if (!finished_) Abandon();
}

// The streams go first, which closes the part file before it is removed. Setting finished_ makes
// later AddTick and Finish calls return false before they reach the freed streams. A failed
// removal is not reported.
void WebmWriter::Abandon() {
    streams_.reset();
    std::error_code ec;
    if (!partPath_.empty()) std::filesystem::remove(partPath_, ec);
    finished_ = true;
}

std::unique_ptr<WebmWriter> WebmWriter::Open(const std::string& path, int scale, std::string* error) {
    av_log_set_level(AV_LOG_ERROR);  // the encoders' banners are no news to a player
    std::unique_ptr<WebmWriter> writer(new WebmWriter);
    writer->path_ = path;
    // A link keeps being a link: the file it names is the one replaced. A device or a FIFO never is.
    const std::filesystem::path target(ResolveOutputPath(path));
    std::error_code ec;
    // A name with nothing there yet passes; a folder is refused like a device.
    if (std::filesystem::exists(target, ec) && !std::filesystem::is_regular_file(target, ec)) {
        *error = path + ": cannot write a video here: not a regular file";
        return nullptr;
    }
    writer->target_ = target.string();
    // In the target's own folder, so Finish can rename it without crossing file systems:
    // clips/a.webm is written as clips/.a.webm.krast-part.
    writer->partPath_ = (target.parent_path() / ("." + target.filename().string() + ".krast-part")).string();
    auto fail = [&](const std::string& what) {
        *error = path + ": " + what;
        writer->Abandon();
        return nullptr;
    };
    writer->streams_ = std::make_unique<Streams>();
    Streams& s = *writer->streams_;
    // The format is named outright because the part file's ending doesn't tell it. No file is
    // created yet.
    if (avformat_alloc_output_context2(&s.file, nullptr, "webm", writer->partPath_.c_str()) < 0 || !s.file)
        return fail("cannot write WebM here");

    const AVCodec* vp9 = avcodec_find_encoder_by_name("libvpx-vp9");
    const AVCodec* opus = avcodec_find_encoder_by_name("libopus");
    if (!vp9 || !opus) return fail("this FFmpeg has no VP9 (libvpx) or Opus (libopus) encoder");

    s.video = avcodec_alloc_context3(vp9);
    s.video->width = kScreenWidth * scale;
    s.video->height = kScreenHeight * scale;
    s.video->pix_fmt = AV_PIX_FMT_YUV420P;
    s.video->time_base = kTick;
    // The tick turned over: 200/11, about 18.18 pictures a second.
    s.video->framerate = av_inv_q(kTick);
    s.video->gop_size = 182;  // a picture to seek to every ten seconds
    // Zero lets the crf value below set a constant quality, with no target rate.
    s.video->bit_rate = 0;
    // hardware_concurrency may return 0 when it can't tell, which becomes 1; 32 becomes 8.
    s.video->thread_count = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    // Most ticks repeat the one before: the fastest settings keep the game's sharp pixels well enough.
    av_opt_set(s.video->priv_data, "deadline", "realtime", 0);
    av_opt_set(s.video->priv_data, "cpu-used", "8", 0);
    av_opt_set(s.video->priv_data, "row-mt", "1", 0);
    av_opt_set(s.video->priv_data, "crf", "30", 0);
    // No look-ahead, so the encoder doesn't hold pictures back to study later ones.
    av_opt_set(s.video->priv_data, "lag-in-frames", "0", 0);
    // Asks the encoder for its headers apart from the packets, for the container's own header. It
    // has to be set before the encoder opens.
    if (s.file->oformat->flags & AVFMT_GLOBALHEADER) s.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (int opened = avcodec_open2(s.video, vp9, nullptr); opened < 0)
        return fail("cannot start the VP9 encoder: " + AvError(opened));

    s.sound = avcodec_alloc_context3(opus);
    s.sound->sample_rate = kVideoSampleRate;
    s.sound->sample_fmt = AV_SAMPLE_FMT_S16;
    av_channel_layout_default(&s.sound->ch_layout, 1);
    s.sound->bit_rate = kSoundBitRate;
    s.sound->time_base = {1, kVideoSampleRate};
    if (s.file->oformat->flags & AVFMT_GLOBALHEADER) s.sound->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (int opened = avcodec_open2(s.sound, opus, nullptr); opened < 0)
        return fail("cannot start the Opus encoder: " + AvError(opened));

    s.videoStream = avformat_new_stream(s.file, nullptr);
    s.soundStream = avformat_new_stream(s.file, nullptr);
    if (!s.videoStream || !s.soundStream) return fail("cannot add the streams");
    // Copied only after both encoders are open, because opening fills in the codec headers and the
    // Opus frame size.
    avcodec_parameters_from_context(s.videoStream->codecpar, s.video);
    avcodec_parameters_from_context(s.soundStream->codecpar, s.sound);
    s.videoStream->time_base = s.video->time_base;
    s.soundStream->time_base = s.sound->time_base;

    // Whole-number scaling, one source pixel to a square of them: nearest neighbour.
    s.scaler = sws_getContext(kScreenWidth, kScreenHeight, AV_PIX_FMT_BGR0, s.video->width, s.video->height,
                              AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr);
    s.picture = av_frame_alloc();
    s.samples = av_frame_alloc();
    s.packet = av_packet_alloc();
    if (!s.scaler || !s.picture || !s.samples || !s.packet) return fail("out of memory");
    s.picture->format = s.video->pix_fmt;
    s.picture->width = s.video->width;
    s.picture->height = s.video->height;
    // The buffer's size comes from the format, width and height set just above.
    if (av_frame_get_buffer(s.picture, 0) < 0) return fail("out of memory");
    s.samples->format = s.sound->sample_fmt;
    s.samples->nb_samples = s.sound->frame_size;
    av_channel_layout_copy(&s.samples->ch_layout, &s.sound->ch_layout);
    s.samples->sample_rate = s.sound->sample_rate;
    if (av_frame_get_buffer(s.samples, 0) < 0) return fail("out of memory");

    // Opened this late so that a missing encoder or a bad setting is found before anything is
    // written to disk.
    if (int opened = avio_open(&s.file->pb, writer->partPath_.c_str(), AVIO_FLAG_WRITE); opened < 0)
        return fail("cannot write: " + AvError(opened));
    if (int written = avformat_write_header(s.file, nullptr); written < 0)
        return fail("cannot write: " + AvError(written));
    return writer;
}

// Cuts the pending sound into whole frames, as a tick rarely fills them evenly: with frames of 960
// samples, a first tick of 2640 gives two and leaves 720 for the next call. `last` pads that rest
// and sends it too.
bool WebmWriter::EncodeSound(bool last, std::string* error) {
    Streams& s = *streams_;
    const size_t frameSize = static_cast<size_t>(s.sound->frame_size);
    // With 720 samples left and frames of 960, this grows them to 960. An exact multiple, or
    // nothing at all, stays as it is.
    if (last && s.pending.size() % frameSize != 0)
        s.pending.resize((s.pending.size() / frameSize + 1) * frameSize, 0);  // silence to a whole frame
    size_t used = 0;
    for (; s.pending.size() - used >= frameSize; used += frameSize) {
        // The encoder may still refer to the last frame's buffer; this gives a fresh one in that
        // case, so the copy doesn't overwrite it.
        if (av_frame_make_writable(s.samples) < 0) {
            *error = "out of memory";
            return false;
        }
        std::copy_n(s.pending.begin() + static_cast<std::ptrdiff_t>(used), frameSize,
                    reinterpret_cast<int16_t*>(s.samples->data[0]));
        s.samples->pts = s.soundPts;
        s.soundPts += static_cast<int64_t>(frameSize);
        if (!s.Send(s.sound, s.soundStream, s.samples, error)) return false;
    }
    // Erased once after the loop, so the rest is moved down a single time.
    s.pending.erase(s.pending.begin(), s.pending.begin() + static_cast<std::ptrdiff_t>(used));
    return true;
}

// Encodes the picture first, then whatever whole sound frames have gathered. Any failure abandons
// the recording and removes the part file, so later calls fail as well.
bool WebmWriter::AddTick(const BackBuffer& picture, std::span<const int16_t> sound, std::string* error) {
    if (finished_) {
        *error = path_ + ": the video was given up";
        return false;
    }
    Streams& s = *streams_;
    auto fail = [&](const std::string& what) {
        *error = path_ + ": " + what;
        Abandon();
        return false;
    };
    if (av_frame_make_writable(s.picture) < 0) return fail("out of memory");
    const uint8_t* source[1] = {reinterpret_cast<const uint8_t*>(picture.Pixels().data())};
    // In bytes, not pixels.
    const int sourceStride[1] = {kScreenWidth * static_cast<int>(sizeof(Pixel))};
    sws_scale(s.scaler, source, sourceStride, 0, kScreenHeight, s.picture->data, s.picture->linesize);
    // The first picture gets 0, and each later one is a tick further on.
    s.picture->pts = static_cast<int64_t>(ticks_++);
    std::string why;
    if (!s.Send(s.video, s.videoStream, s.picture, &why)) return fail(why);
    s.pending.insert(s.pending.end(), sound.begin(), sound.end());
    if (!EncodeSound(false, &why)) return fail(why);
    return true;
}

// A call after Finish or a failure returns false and leaves `error` untouched.
bool WebmWriter::Finish(std::string* error) {
    if (finished_) return false;
    Streams& s = *streams_;
    std::string why;
    auto fail = [&](const std::string& what) {
        *error = path_ + ": " + what;
        Abandon();
        return false;
    };
    // The padded sound goes in before the null frames, since a flushed encoder accepts nothing
    // more. Both encoders must be empty before the trailer is written.
    if (!EncodeSound(true, &why) || !s.Send(s.sound, s.soundStream, nullptr, &why) ||
        !s.Send(s.video, s.videoStream, nullptr, &why)) {
        return fail(why);
    }
    if (int written = av_write_trailer(s.file); written < 0) return fail("cannot write: " + AvError(written));
    // Closing flushes buffered bytes, so a late write error shows here, before the rename can
    // replace an existing file.
    if (int closed = avio_closep(&s.file->pb); closed < 0) return fail("cannot write: " + AvError(closed));
    std::error_code ec;
    // The target changes only now, when the new file is complete; until then an earlier video of
    // that name is untouched.
    std::filesystem::rename(partPath_, target_, ec);
    if (ec) return fail("cannot write: " + ec.message());
    streams_.reset();
    finished_ = true;
    return true;
}

}  // namespace krast
