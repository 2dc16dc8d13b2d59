// The session to continue: every key read of this run, recorded to the session file once a game starts.
#include "shell/window/files/session_recording.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "base/safe_file_write.h"
#include "shell/window/files/kept_games.h"
#include "shell/window/files/session_length.h"
#include "shell/window/files/user_folders.h"

namespace krast {

bool SessionRecording::Claim() {
    if (path_.empty()) return true;
    std::error_code ignored;
    std::filesystem::create_directories(path_.parent_path(), ignored);
    FileLock::Outcome outcome;
    std::string why;
    const std::string lockPath = path_.string() + ".lock";
    lock_ = FileLock::TryTake(lockPath, &outcome, &why);
    if (outcome != FileLock::Outcome::Taken) {
        // A lock that cannot be taken (a folder or a FIFO in its place) is no proof that no other program
        // keeps the session: this run keeps nothing, as beside a lock held by another.
        keptElsewhere_ = outcome == FileLock::Outcome::HeldElsewhere;
        lockFailed_ = !keptElsewhere_;
        if (lockFailed_)
            report_(lockPath + ": cannot take the session's lock: " + why +
                    "; this game is not kept to continue");
        path_.clear();
        return false;
    }
    // Only the program holding the lock writes the session: any temporary file of it is a leftover.
    RemoveLeftoverTemporaries(path_, std::chrono::seconds(0));
    std::string error;
    const std::string cut = MendCutLine(path_, &error);
    if (!cut.empty()) {
        report_(path_.string() + ": its last line was cut short when the program was stopped (\"" + cut +
                "\"); the session is mended without it");
    } else if (!error.empty()) {
        report_(error + "; its last line was cut short when the program was stopped");
    }
    previousNote_ = ReadSessionNote(path_, UINT64_MAX);
    return true;
}

void SessionRecording::Record(uint8_t mask, bool inGame, int floor) {
    if (recorder_) {
        recorder_->Record(mask);
        SayIfFull();
        NoteFloor(floor);
        return;
    }
    held_.Add(mask);
    if (!inGame || failed_ || path_.empty()) return;
    if (!StartFile()) return;
    NoteFloor(floor);
}

// The first read inside a game: the file is this run's from now on, and the game it held is kept apart.
bool SessionRecording::StartFile() {
    std::error_code ignored;
    std::filesystem::create_directories(path_.parent_path(), ignored);
    std::string error;
    if (!continuesFile_ && !KeepReplacedSession(path_, keptFolder_, &error))
        report_(error + "; the game it held is replaced");
    RemoveSessionNote(path_);  // a note of this run comes once the file holds it
    note_ = SessionNote{};
    if (continuesFile_ && previousNote_) note_.deepest = previousNote_->deepest;
    recorder_ = DemoRecorder::Create(path_.string(), true, &error, kSessionFlushInterval,
                                     WriteTarget::ProgramsOwn, maxBytes_);
    if (!recorder_) {
        failed_ = true;
        report_(error + "; this game cannot be continued later");
        return false;
    }
    if (replayed_) recorder_->StartWith(std::move(replayed_));
    recorder_->RecordRuns(held_.Runs());
    replayed_.reset();
    held_ = KeyMaskRuns();
    writing_.store(true, std::memory_order_release);
    SayIfFull();
    return true;
}

// A floor the run has not been on since the last note: the note says so (a few times a game).
void SessionRecording::NoteFloor(int floor) {
    if (floor <= 0 || floor == note_.floor) return;
    note_.floor = floor;
    note_.deepest = std::max(note_.deepest, floor);
    note_.reads = recorder_->Reads();
    std::string error;
    if (!WriteSessionNote(path_, note_, &error) && !noteFailed_) {
        noteFailed_ = true;
        report_(error + "; the title cannot say which floor the game is on");
    }
}

void SessionRecording::RecordReplayed(std::shared_ptr<const Demo> demo) {
    if (recorder_) {
        recorder_->RecordRuns(*demo);
        SayIfFull();
    } else if (replayed_ || held_.Reads() > 0) {  // not the first reads: copied after the others
        for (const DemoRun& run : demo->runs) held_.AddRun(run.mask, run.count);
    } else {
        replayed_ = std::move(demo);
    }
}

void SessionRecording::RecordContinued(std::shared_ptr<const Demo> demo) {
    if (!recorder_ && !replayed_ && held_.Reads() == 0) continuesFile_ = true;
    RecordReplayed(std::move(demo));
}

void SessionRecording::SayIfFull() {
    // Asked after each addition, but reported once per run; StartOver allows it again.
    if (fullReported_ || !recorder_->Full()) return;
    fullReported_ = true;
    report_(path_.string() + ": the session is as long as a session may be (" + std::to_string(maxBytes_) +
            " bytes); play from here on cannot be continued later");
}

void SessionRecording::Restart() {
    if (recorder_) return;
    continuesFile_ = false;
    replayed_.reset();
    held_ = KeyMaskRuns();
}

std::shared_ptr<const Demo> SessionRecording::SoFar() const {
    // Once there is a recorder, held_ and replayed_ are empty and it alone has the reads.
    if (recorder_) return std::make_shared<const Demo>(recorder_->Recorded());
    if (!replayed_) return std::make_shared<const Demo>(held_.Runs());
    KeyMaskRuns runs;
    for (const DemoRun& run : replayed_->runs) runs.AddRun(run.mask, run.count);
    for (const DemoRun& run : held_.Runs().runs) runs.AddRun(run.mask, run.count);
    return std::make_shared<const Demo>(runs.Runs());
}

bool SessionRecording::StartOver(std::string* error) {
    bool written = true;
    if (recorder_) {
        written = recorder_->Finish(error);
        recorder_.reset();
        writing_.store(false, std::memory_order_release);
    }
    replayed_.reset();
    held_ = KeyMaskRuns();
    fullReported_ = false;
    continuesFile_ = false;
    return written;
}

bool SessionRecording::Finish(std::string* error) {
    if (failed_) {
        error->clear();  // said when it happened
        return false;
    }
    return !recorder_ || recorder_->Finish(error);
}

std::optional<Demo> SessionRecording::TakeKeptGame(const std::filesystem::path& kept,
                                                   std::optional<int> deepest, std::string* problem) {
    if (path_.empty() || recorder_) {
        *problem = "the session is not this program's to replace";
        return std::nullopt;
    }
    if (!KeepReplacedSession(path_, keptFolder_, problem)) return std::nullopt;
    std::error_code moved;
    std::filesystem::rename(kept, path_, moved);
    if (moved) {
        *problem = kept.string() + ": cannot become the session: " + moved.message();
        return std::nullopt;
    }
    previousNote_.reset();
    if (deepest) previousNote_ = SessionNote{*deepest, *deepest, 0};
    std::optional<Demo> game = LoadSession(path_, problem);
    if (!game && problem->empty()) *problem = path_.string() + ": gone";
    return game;
}

std::string MendCutLine(const std::filesystem::path& path, std::string* error) {
    error->clear();
    std::error_code code;
    if (!std::filesystem::is_regular_file(path, code)) return "";
    const uintmax_t size = std::filesystem::file_size(path, code);
    if (code || size == 0) return "";
    std::ifstream file(path, std::ios::binary);
    // A line is a few bytes: the end of a whole file is found within the last few hundred.
    constexpr uintmax_t kLookBack = 4096;
    const uintmax_t from = size > kLookBack ? size - kLookBack : 0;
    std::string end(static_cast<size_t>(size - from), '\0');
    file.seekg(static_cast<std::streamoff>(from));
    file.read(end.data(), static_cast<std::streamsize>(end.size()));
    if (!file || end.back() == '\n') return "";
    const size_t lineEnd = end.find_last_of('\n');
    if (lineEnd == std::string::npos) return "";  // no line end near the end: not a cut line, LoadDemo says
    std::string cut = end.substr(lineEnd + 1);
    if (!ReplaceFileTail(path.string(), from + lineEnd + 1, "", error)) return "";
    for (char& c : cut)
        if (c < ' ' || c > '~') c = '?';  // a line cut by a crash may hold anything
    return cut;
}

std::filesystem::path SessionFilePath() {
    const std::filesystem::path folder = StateFolder();
    // An empty folder stays empty: joining the name to it would give a file in the working
    // directory.
    return folder.empty() ? folder : folder / "session.kdemo";
}

std::optional<Demo> LoadSession(const std::filesystem::path& path, std::string* problem) {
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error)) return std::nullopt;
    return LoadSessionDemo(path.string(), problem);
}

}  // namespace krast
