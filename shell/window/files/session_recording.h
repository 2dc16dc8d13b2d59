// The session to continue: every key read of this run, recorded to the session file once a game starts.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/file_lock.h"
#include "demo/demo_file.h"
#include "demo/demo_recorder.h"
#include "demo/key_mask_runs.h"
#include "shell/window/files/kept_games.h"
#include "shell/window/files/session_note.h"

namespace krast {

// A crash or a kill loses at most this much of a session.
constexpr std::chrono::seconds kSessionFlushInterval{5};

// Holds the run's reads in memory while only the title screen has been seen, so that starting the
// program and leaving again never replaces the last session; from the first read inside a game on,
// the whole run is a demo in the session file, written as --record writes (see DemoRecorder).
// One running program keeps the session: it holds a lock beside the file; a second one plays without
// keeping its game. The file never grows past what the game reads back (kMaxDemoBytes): a session that
// reaches it keeps what it holds, and the play after that is not kept.
class SessionRecording {
  public:
    using Report = std::function<void(const std::string& line)>;

    // `path` empty: there is nowhere to keep a session; reads are held in memory only. `maxBytes`: the
    // largest session file written.
    SessionRecording(std::filesystem::path path, Report report, size_t maxBytes = kMaxDemoBytes)
        : path_(std::move(path)),
          report_(std::move(report)),
          maxBytes_(maxBytes),
          keptFolder_(path_.empty() ? path_ : KeptGamesFolderBeside(path_)) {}

    // Before the game starts: takes the session for this run, unless another running program has it,
    // removes what writes of this session killed midway left beside it, and mends a last line a kill cut
    // short (MendCutLine), which is reported. False when the session is another program's, or its lock
    // cannot be taken (said through `report`): this run's game is not kept.
    bool Claim();
    bool KeptElsewhere() const { return keptElsewhere_; }
    bool LockFailed() const { return lockFailed_; }

    // Game thread: one key read; `inGame` once a game has started in this run, on floor `floor` (0: not
    // known), which the note beside the session keeps for the title (see session_note.h). The first read
    // written moves the game the file held before into the kept games (kept_games.h), unless this run
    // continues it.
    void Record(uint8_t mask, bool inGame, int floor = 0);
    // Game thread: every read of `demo`, replayed before any other read of this run (a session continued),
    // as Record would take them outside a game; shared, not copied, until the file is written.
    void RecordReplayed(std::shared_ptr<const Demo> demo);

    // As RecordReplayed, for the session file's own game replayed to continue it: the file is not kept apart
    // when this run replaces it, since this run holds it whole, and its deepest floor carries on.
    void RecordContinued(std::shared_ptr<const Demo> demo);

    // Game thread: the run starts again from nothing (Continue replays the saved session over it).
    // Only while the run is not yet written.
    void Restart();

    // Game thread: every read of this run so far, as a demo.
    std::shared_ptr<const Demo> SoFar() const;
    // Game thread: the run so far is written out and let go, and the run starts again from nothing. The
    // file keeps it until the new run is written (as at the start: from the first read inside a game). False,
    // with `error` set, when the last write failed.
    bool StartOver(std::string* error);

    // Any thread: whether the session file holds this run.
    bool Writing() const { return writing_.load(std::memory_order_acquire); }

    // After the game thread has ended: the last write. False when this run's game could not be kept,
    // with `error` set to why ("" when that was said already).
    bool Finish(std::string* error);

    // Game thread, while the file holds no run of this program (after StartOver, or before the first
    // write): the kept game at `kept` becomes the session, and the session there is kept in its place
    // (KeepReplacedSession). The game, read back; nothing, with `problem` set, when it cannot be.
    std::optional<Demo> TakeKeptGame(const std::filesystem::path& kept, std::optional<int> deepest,
                                     std::string* problem);
    // The session file (empty when there is none, or another program keeps it), and the kept games' folder.
    const std::filesystem::path& Path() const { return path_; }
    const std::filesystem::path& KeptFolder() const { return keptFolder_; }

    // Where the games replaced are kept (empty: nowhere, they are replaced); by default beside the session.
    void SetKeptGamesFolder(std::filesystem::path folder) { keptFolder_ = std::move(folder); }

  private:
    void SayIfFull();
    bool StartFile();
    void NoteFloor(int floor);

    std::filesystem::path path_;
    Report report_;
    size_t maxBytes_;
    std::unique_ptr<FileLock> lock_;
    bool keptElsewhere_ = false;
    bool lockFailed_ = false;
    std::shared_ptr<const Demo> replayed_;  // the first reads before the file was written
    KeyMaskRuns held_;                      // and the reads after them
    std::unique_ptr<DemoRecorder> recorder_;
    std::atomic<bool> writing_{false};
    bool failed_ = false;  // the file could not be started: the run goes on without a session
    bool fullReported_ = false;
    bool noteFailed_ = false;
    std::filesystem::path keptFolder_;
    bool continuesFile_ = false;               // the run began with the file's own game (RecordContinued)
    std::optional<SessionNote> previousNote_;  // the note of the game the file held at the start
    SessionNote note_;                         // this run's, once the file holds it
};

// A session file whose last line a kill cut short while it was being added (it lacks its line's end): that
// line is left out of the file, which keeps every line before it. Returns what was left out ("" when the
// file was whole, or could not be mended: `error` then says why).
std::string MendCutLine(const std::filesystem::path& path, std::string* error);

// session.kdemo in the state folder (see user_folders.h), or empty.
std::filesystem::path SessionFilePath();

// The saved session, or nothing: no file (quietly), or a file that cannot be read as a demo (said in
// `problem`).
std::optional<Demo> LoadSession(const std::filesystem::path& path, std::string* problem);

}  // namespace krast
