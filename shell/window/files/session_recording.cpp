// The session to continue: every key read of this run, recorded to the session file once a game starts.
#include "shell/window/files/session_recording.h"

#include <system_error>

#include "base/safe_file_write.h"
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
    return true;
}

void SessionRecording::Record(uint8_t mask, bool inGame) {
    if (recorder_) {
        recorder_->Record(mask);
        SayIfFull();
        return;
    }
    held_.Add(mask);
    if (!inGame || failed_ || path_.empty()) return;
    std::error_code ignored;
    std::filesystem::create_directories(path_.parent_path(), ignored);
    std::string error;
    recorder_ = DemoRecorder::Create(path_.string(), true, &error, kSessionFlushInterval,
                                     WriteTarget::ProgramsOwn, maxBytes_);
    if (!recorder_) {
        failed_ = true;
        report_(error + "; this game cannot be continued later");
        return;
    }
    if (replayed_) recorder_->StartWith(std::move(replayed_));
    recorder_->RecordRuns(held_.Runs());
    replayed_.reset();
    held_ = KeyMaskRuns();
    writing_.store(true, std::memory_order_release);
    SayIfFull();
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

void SessionRecording::SayIfFull() {
    if (fullReported_ || !recorder_->Full()) return;
    fullReported_ = true;
    report_(path_.string() + ": the session is as long as a session may be (" + std::to_string(maxBytes_) +
            " bytes); play from here on cannot be continued later");
}

void SessionRecording::Restart() {
    if (recorder_) return;
    replayed_.reset();
    held_ = KeyMaskRuns();
}

std::shared_ptr<const Demo> SessionRecording::SoFar() const {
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
    return written;
}

bool SessionRecording::Finish(std::string* error) {
    if (failed_) {
        error->clear();  // said when it happened
        return false;
    }
    return !recorder_ || recorder_->Finish(error);
}

std::filesystem::path SessionFilePath() {
    const std::filesystem::path folder = StateFolder();
    return folder.empty() ? folder : folder / "session.kdemo";
}

std::optional<Demo> LoadSession(const std::filesystem::path& path, std::string* problem) {
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error)) return std::nullopt;
    return LoadSessionDemo(path.string(), problem);
}

}  // namespace krast
