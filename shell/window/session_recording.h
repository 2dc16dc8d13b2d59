// The session to continue: every key read of this run, recorded to the session file once a game starts.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "demo/demo_file.h"
#include "demo/demo_recorder.h"
#include "demo/key_mask_runs.h"

namespace krast {

// A crash or a kill loses at most this much of a session.
constexpr std::chrono::seconds kSessionFlushInterval{5};

// Holds the run's reads in memory while only the title screen has been seen, so that starting the
// program and leaving again never replaces the last session; from the first read inside a game on,
// the whole run is a demo in the session file, written as --record writes (see DemoRecorder).
class SessionRecording {
  public:
    using Report = std::function<void(const std::string& line)>;

    // `path` empty: there is nowhere to keep a session; reads are held in memory only.
    SessionRecording(std::filesystem::path path, Report report)
        : path_(std::move(path)), report_(std::move(report)) {}

    // Game thread: one key read; `inGame` once a game has started in this run.
    void Record(uint8_t mask, bool inGame);

    // Game thread: the run starts again from nothing (Continue replays the saved session over it).
    // Only while the run is not yet written.
    void Restart();

    // Any thread: whether the session file holds this run.
    bool Writing() const { return writing_.load(std::memory_order_acquire); }

    // After the game thread has ended: the last write. False with `error` set when it failed.
    bool Finish(std::string* error);

  private:
    std::filesystem::path path_;
    Report report_;
    KeyMaskRuns held_;  // the reads before the file was written
    std::unique_ptr<DemoRecorder> recorder_;
    std::atomic<bool> writing_{false};
    bool failed_ = false;  // the file could not be started: the run goes on without a session
};

// session.kdemo in the state folder (see user_folders.h), or empty.
std::filesystem::path SessionFilePath();

// The saved session, or nothing: no file (quietly), or a file that cannot be read as a demo (said in
// `problem`).
std::optional<Demo> LoadSession(const std::filesystem::path& path, std::string* problem);

}  // namespace krast
