// A video of a demo: the headless replay with every tick's picture and the sound a player hears, into WebM.
#include "shell/video/video_run.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "demo/replay_host.h"
#include "game/game.h"
#include "game/game_thread.h"
#include "shell/data_files.h"
#include "shell/stderr_line.h"
#include "shell/video/sound_track.h"
#include "shell/video/webm_writer.h"

namespace krast {

namespace {

// What the window would show and play, tick by tick, into the writer. The replay layer reads the demo.
class VideoHost : public Platform {
  public:
    explicit VideoHost(WebmWriter& writer) : writer_(writer) {}

    void WaitFrame(const BackBuffer& frame) override {
        if (!error_.empty() || !writer_.AddTick(frame, track_.NextTick(), &error_)) throw GameStopped{};
        if (afterTick_) afterTick_();
    }
    uint8_t ReadKeys(bool) override { throw GameStopped{}; }
    void LoadSound(const char* fileName) override {
        std::string problem;
        track_.Load(DataFilePath(fileName).string(), &problem);
        if (!problem.empty()) SayOnStderr(problem + "; it stays silent in the video");
    }
    void PlaySound(int32_t slot, SoundMode mode) override { track_.Play(slot, mode); }
    void StopSound() override { track_.Stop(); }

    void AfterEachTick(std::function<void()> call) { afterTick_ = std::move(call); }
    const std::string& Error() const { return error_; }

  private:
    WebmWriter& writer_;
    SoundTrack track_;
    std::function<void()> afterTick_;
    std::string error_;
};

// On a terminal, how far the replay has come, at most a few times a second.
class ProgressBar {
  public:
    ProgressBar(uint64_t total) : total_(total), shown_(isatty(STDERR_FILENO) == 1) {}
    void Show(uint64_t done, uint64_t ticks) {
        if (!shown_) return;
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ < std::chrono::milliseconds(250)) return;
        last_ = now;
        constexpr int kWidth = 30;
        const int filled = total_ ? static_cast<int>(done * kWidth / total_) : kWidth;
        std::fprintf(stderr, "\r[%-*s] %3d%%  %llu ticks", kWidth,
                     std::string(static_cast<size_t>(filled), '#').c_str(),
                     total_ ? static_cast<int>(done * 100 / total_) : 100,
                     static_cast<unsigned long long>(ticks));
    }
    void Done() {
        if (shown_) std::fprintf(stderr, "\r%*s\r", 60, "");
    }

  private:
    uint64_t total_;
    bool shown_;
    std::chrono::steady_clock::time_point last_{};
};

}  // namespace

int RunVideo(const LaunchOptions& options, std::shared_ptr<const Demo> demo) {
    std::string error;
    auto writer = WebmWriter::Open(options.videoPath, options.videoScale, &error);
    if (!writer) {
        SayOnStderr(error);
        return 1;
    }
    const uint64_t length = options.stopAt.value_or(DemoReads(*demo));
    VideoHost video(*writer);
    ReplayHooks hooks;
    hooks.paceWatchedRead = [](bool) { return uint8_t{0}; };  // the demo's reads, with no keys of a host
    hooks.showReplayEnd = [](const BackBuffer*) {};           // the video begins with the next tick
    ReplayHost replay(video, DemoPlan{std::move(demo), options.videoFrom, AfterDemo::EndGame, length}, hooks);
    ProgressBar progress(length);
    video.AfterEachTick([&] { progress.Show(replay.Reads(), writer->Ticks()); });
    Game game(replay, GamePictures());
    replay.Follow(game.state);
    if (options.language) game.screen.messageLanguage = *options.language;
    try {
        GameThread(game);
    } catch (const GameStopped&) {
    }
    progress.Done();
    if (!video.Error().empty()) {
        SayOnStderr(video.Error());
        return 1;
    }
    if (!writer->Finish(&error)) {
        SayOnStderr(error);
        return 1;
    }
    return 0;
}

}  // namespace krast
