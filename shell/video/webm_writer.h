// A WebM file of the game's pictures and sound: VP9 frames of one tick each, scaled by a whole number with
// every pixel kept square and sharp, and Opus sound, through FFmpeg's libraries.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "screen/back_buffer.h"

namespace krast {

// The sound's rate, and how many of its samples one tick of 55 ms holds.
constexpr int kVideoSampleRate = 48000;
constexpr int kVideoSamplesPerTick = kVideoSampleRate * 55 / 1000;

class WebmWriter {
  public:
    ~WebmWriter();
    // Starts writing `path` (the file is written beside it under another name and takes its name when
    // Finish succeeds). Nothing, with `error` set, when the encoders or the file cannot be opened.
    static std::unique_ptr<WebmWriter> Open(const std::string& path, int scale, std::string* error);

    // One tick: its picture and its kVideoSamplesPerTick samples of sound.
    bool AddTick(const BackBuffer& picture, std::span<const int16_t> sound, std::string* error);
    // Ends the streams and gives the file its name. False, with nothing left behind, on failure.
    bool Finish(std::string* error);

    uint64_t Ticks() const { return ticks_; }

  private:
    struct Streams;
    WebmWriter() = default;
    bool EncodeSound(bool last, std::string* error);
    void Abandon();

    std::unique_ptr<Streams> streams_;
    std::string path_, target_, partPath_;  // as named, the file replaced, the file written meanwhile
    uint64_t ticks_ = 0;
    bool finished_ = false;
};

}  // namespace krast
