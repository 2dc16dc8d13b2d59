// Recording key reads as a demo file that is a valid, minimal demo on disk at every moment.
#include "demo/demo_recorder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace krast {

namespace {

size_t Digits(uint64_t n) {
    size_t digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

// The bytes of a run's line, as FormatDemoRun writes it.
size_t LineBytes(uint8_t mask, uint64_t count) {
    return Digits(mask) + 1 + Digits(count) + 1;
}

// The largest count of `mask` whose line fits in `room` bytes (0: not even one read).
uint64_t LargestCountIn(size_t room, uint8_t mask) {
    const size_t fixed = Digits(mask) + 2;
    if (room <= fixed) return 0;
    uint64_t largest = 0;
    for (size_t digit = 0; digit < room - fixed && largest < kMaxDemoRunCount; ++digit)
        largest = largest * 10 + 9;
    return largest < kMaxDemoRunCount ? largest : kMaxDemoRunCount;
}

}  // namespace

std::unique_ptr<DemoRecorder> DemoRecorder::Create(const std::string& path, bool overwrite,
                                                   std::string* error,
                                                   std::chrono::milliseconds flushInterval,
                                                   WriteTarget target, size_t maxBytes) {
    std::unique_ptr<DemoRecorder> recorder(new DemoRecorder(path, flushInterval, target, maxBytes));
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
            if (target == WriteTarget::ProgramsOwn && !std::filesystem::is_regular_file(path, ignored)) {
                *error = path + ": cannot write: not a regular file";
                return nullptr;
            }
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

DemoRecorder::DemoRecorder(std::string path, std::chrono::milliseconds flushInterval, WriteTarget target,
                           size_t maxBytes)
    : path_(std::move(path)), flushInterval_(flushInterval), target_(target), maxBytes_(maxBytes) {}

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
    if (!finished_) AddWithinLimitLocked(mask, 1);
}

void DemoRecorder::RecordRuns(const Demo& reads) {
    std::lock_guard lock(mutex_);
    for (const DemoRun& run : reads.runs) {
        if (finished_ || full_) break;
        AddWithinLimitLocked(run.mask, run.count);
    }
}

bool DemoRecorder::Full() const {
    std::lock_guard lock(mutex_);
    return full_;
}

// Adds as many of `count` reads of `mask` as keep the text within its limit.
void DemoRecorder::AddWithinLimitLocked(uint8_t mask, uint64_t count) {
    while (count > 0 && !full_) {
        const auto& runs = runs_.Runs().runs;
        const bool extends =
            !runs.empty() && runs.back().mask == mask && runs.back().count < kMaxDemoRunCount;
        const size_t bytes = TextBytesLocked();
        uint64_t fits = 0;
        if (extends) {  // the last line grows
            const size_t lastLine = LineBytes(mask, runs.back().count);
            const uint64_t largest =
                bytes - lastLine > maxBytes_ ? 0 : LargestCountIn(maxBytes_ - (bytes - lastLine), mask);
            fits = largest > runs.back().count ? largest - runs.back().count : 0;
        } else if (bytes < maxBytes_) {  // a new line
            fits = LargestCountIn(maxBytes_ - bytes, mask);
        }
        if (fits == 0) {
            full_ = true;
            break;
        }
        const uint64_t taken = count < fits ? count : fits;
        runs_.AddRun(mask, taken);
        KeepCompletedTextLocked();
        count -= taken;
    }
}

// Every run before the last is final: its text is kept so that a flush only formats the last one.
void DemoRecorder::KeepCompletedTextLocked() {
    dirty_ = true;
    const auto& runs = runs_.Runs().runs;
    while (completedRuns_ + 1 < runs.size()) completedText_ += FormatDemoRun(runs[completedRuns_++]);
}

size_t DemoRecorder::TextBytesLocked() const {
    const auto& runs = runs_.Runs().runs;
    return kDemoHeader.size() + 1 + completedText_.size() +
           (runs.empty() ? 0 : LineBytes(runs.back().mask, runs.back().count));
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
        const bool written = WriteFileSafely(path_, text, &error, target_);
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
    return WriteFileSafely(path_, text, error, target_);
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
