// Recording key reads as a demo file that is a valid, minimal demo on disk at every moment.
#include "demo/demo_recorder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/safe_file_write.h"

namespace krast {

std::unique_ptr<DemoRecorder> DemoRecorder::Create(const std::string& path, bool overwrite,
                                                   std::string* error,
                                                   std::chrono::milliseconds flushInterval) {
    std::unique_ptr<DemoRecorder> recorder(new DemoRecorder(path, flushInterval));
    std::error_code ignored;
    switch (WriteNewFileSafely(path, recorder->TextLocked(), error)) {
        case NewFileResult::Written:
            recorder->createdFile_ = true;
            break;
        case NewFileResult::Exists:
            if (!overwrite) {
                *error = path + ": the file exists; give --force to overwrite it";
                return nullptr;
            }
            if (!CheckOutputPath(path, error)) return nullptr;
            // A device or FIFO (/dev/null, a pipe) gets the recording once, at the end: rewritten
            // every second it would hold the demo many times over.
            recorder->flushesWhileRecording_ = std::filesystem::is_regular_file(path, ignored);
            break;  // replaced by the first flush, once the game has read a key
        case NewFileResult::Failed:
            return nullptr;
    }
    recorder->flusher_ = std::thread([r = recorder.get()] { r->FlushLoop(); });
    return recorder;
}

DemoRecorder::DemoRecorder(std::string path, std::chrono::milliseconds flushInterval)
    : path_(std::move(path)), flushInterval_(flushInterval) {}

DemoRecorder::~DemoRecorder() {
    StopFlusher();
}

void DemoRecorder::StopFlusher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (flusher_.joinable()) flusher_.join();
}

void DemoRecorder::Record(uint8_t mask) {
    std::lock_guard lock(mutex_);
    if (finished_) return;
    runs_.Add(mask);
    KeepCompletedTextLocked();
}

void DemoRecorder::RecordRuns(const Demo& reads) {
    std::lock_guard lock(mutex_);
    if (finished_) return;
    for (const DemoRun& run : reads.runs) runs_.AddRun(run.mask, run.count);
    KeepCompletedTextLocked();
}

// Every run before the last is final: its text is kept so that a flush only formats the last one.
void DemoRecorder::KeepCompletedTextLocked() {
    dirty_ = true;
    const auto& runs = runs_.Runs().runs;
    while (completedRuns_ + 1 < runs.size()) completedText_ += FormatDemoRun(runs[completedRuns_++]);
}

std::string DemoRecorder::TextLocked() const {
    std::string text = std::string(kDemoHeader) + "\n" + completedText_;
    const auto& runs = runs_.Runs().runs;
    if (!runs.empty()) text += FormatDemoRun(runs.back());
    return text;
}

void DemoRecorder::FlushLoop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, flushInterval_, [this] { return stopping_; });
        if (stopping_ || !dirty_ || !flushesWhileRecording_) continue;
        const std::string text = TextLocked();
        dirty_ = false;
        lock.unlock();
        std::string error;
        const bool written = WriteFileSafely(path_, text, &error);
        lock.lock();
        if (!written) dirty_ = true;  // try again at the next interval; Finish reports it
    }
}

bool DemoRecorder::Finish(std::string* error) {
    std::string text;
    {
        std::lock_guard lock(mutex_);
        if (finished_) return true;
        finished_ = true;
        text = TextLocked();
    }
    StopFlusher();
    return WriteFileSafely(path_, text, error);
}

void DemoRecorder::Discard() {
    bool recorded = false;
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
        recorded = runs_.Reads() > 0;
    }
    StopFlusher();
    if (createdFile_ && !recorded) std::remove(path_.c_str());
}

Demo DemoRecorder::Recorded() const {
    std::lock_guard lock(mutex_);
    return runs_.Runs();
}

uint64_t DemoRecorder::Reads() const {
    std::lock_guard lock(mutex_);
    return runs_.Reads();
}

}  // namespace krast
