// Recording key reads as a demo file that is a valid, minimal demo on disk at every moment.
#include "demo/demo_recorder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/system.h"
#include "demo/key_mask_runs.h"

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

// Hands `line` the first `most` lines that `runs` make as a recording writes them, in order (JoinReads).
// Stops at once when `line` returns false.
template <typename Line>
void ForFirstLines(const std::vector<DemoRun>& runs, uint64_t most, Line line) {
    std::optional<DemoRun> current;
    const auto finished = [&](const DemoRun& done) { return most-- > 0 && line(done); };
    for (const DemoRun& run : runs) {
        if (JoinReads(current, run.mask, run.count, finished) > 0) return;
    }
    if (current && most > 0) line(*current);
}

// How many bytes a flush writes at a time of lines it makes.
constexpr size_t kPieceBytes = size_t{1} << 16;

}  // namespace

std::unique_ptr<DemoRecorder> DemoRecorder::Create(const std::string& path, bool overwrite,
                                                   std::string* error,
                                                   std::chrono::milliseconds flushInterval,
                                                   WriteTarget target, size_t maxBytes) {
    std::unique_ptr<DemoRecorder> recorder(new DemoRecorder(path, flushInterval, target, maxBytes));
    std::error_code ignored;
    switch (WriteNewFileSafely(path, recorder->fileText_, error)) {
        case NewFileResult::Written:
            recorder->createdFile_ = true;
            recorder->wholeOnDisk_ = true;  // the header: every later write only adds to it
            recorder->textOnDisk_ = recorder->fileBytes_ = recorder->fileText_.size();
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
    : path_(std::move(path)),
      flushInterval_(flushInterval),
      target_(target),
      maxBytes_(maxBytes + 1),
      fileText_(std::string(kDemoHeader) + "\n"),
      headerBytes_(fileText_.size()) {}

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

void DemoRecorder::AddNotes(const std::vector<std::string>& notes) {
    std::lock_guard fileLock(fileMutex_);
    std::lock_guard lock(mutex_);
    std::string lines;
    for (const std::string& note : notes) lines += DemoNoteLine(note);
    if (finished_ || lines.empty() || TextBytesLocked() + lines.size() > maxBytes_) return;
    fileText_.insert(headerBytes_, lines);
    headerBytes_ += lines.size();
    wholeOnDisk_ = false;             // the notes go after the header: the file is written whole once more
    if (createdFile_) dirty_ = true;  // a file given to overwrite stays as it was until a read is recorded
}

void DemoRecorder::Record(uint8_t mask) {
    std::lock_guard lock(mutex_);
    if (!finished_) AddWithinLimitLocked(mask, 1);
}

void DemoRecorder::RecordRuns(const Demo& reads) {
    std::lock_guard lock(mutex_);
    size_t bytes = headerBytes_;  // room for the header too, for the flusher to take it whole
    for (const DemoRun& run : reads.runs) bytes += LineBytes(run.mask, run.count);
    pending_.reserve(pending_.size() + bytes);
    for (const DemoRun& run : reads.runs) {
        if (finished_ || full_) break;
        AddWithinLimitLocked(run.mask, run.count);
    }
}

void DemoRecorder::StartWith(std::shared_ptr<const Demo> played) {
    if (!TakePlayed(played)) RecordRuns(*played);
}

// Takes `played` as the first part, unless reads are recorded already or its lines pass the limit.
bool DemoRecorder::TakePlayed(std::shared_ptr<const Demo>& played) {
    std::lock_guard fileLock(fileMutex_);
    std::lock_guard lock(mutex_);
    if (finished_ || reads_ > 0 || played_) return false;
    uint64_t lines = 0, reads = 0;
    size_t bytes = 0;
    std::optional<DemoRun> lastLine;
    ForFirstLines(played->runs, UINT64_MAX, [&](const DemoRun& line) {
        ++lines;
        reads += line.count;
        bytes += LineBytes(line.mask, line.count);
        lastLine = line;
        return true;
    });
    if (!lastLine) return true;                          // nothing to record
    if (headerBytes_ + bytes > maxBytes_) return false;  // cut where the file is full
    played_ = std::move(played);
    wholeOnDisk_ = false;  // the file is to hold these lines first
    playedLines_ = lines - 1;
    completedBytes_ = bytes - LineBytes(lastLine->mask, lastLine->count);
    last_ = lastLine;
    reads_ = reads;
    dirty_ = true;
    return true;
}

// The file lock held: the lines of the game the recording started with, but the current run's.
bool DemoRecorder::WritePlayedLines(const WritePiece& write) const {
    if (!played_) return true;
    std::string piece(kPieceBytes + kLongestRunLine, '\0');
    char* end = piece.data();
    bool written = true;
    ForFirstLines(played_->runs, playedLines_, [&](const DemoRun& line) {
        end = WriteDemoRun(end, line);
        if (end < piece.data() + kPieceBytes) return true;
        written = write(std::string_view(piece.data(), static_cast<size_t>(end - piece.data())));
        end = piece.data();
        return written;
    });
    return written && write(std::string_view(piece.data(), static_cast<size_t>(end - piece.data())));
}

bool DemoRecorder::Full() const {
    std::lock_guard lock(mutex_);
    return full_;
}

// Adds as many of `count` reads of `mask` as keep the text within its limit.
void DemoRecorder::AddWithinLimitLocked(uint8_t mask, uint64_t count) {
    while (count > 0 && !full_) {
        const uint64_t fits = RoomLocked(mask);
        if (fits == 0) {
            full_ = true;
            break;
        }
        const uint64_t taken = count < fits ? count : fits;
        // Every run before the last is final: only its text is kept, so a flush formats the last one only.
        JoinReads(last_, mask, taken, [&](const DemoRun& line) {
            AppendDemoRun(pending_, line);
            completedBytes_ += LineBytes(line.mask, line.count);
            return true;
        });
        reads_ += taken;
        dirty_ = true;
        count -= taken;
    }
}

// How many reads of `mask` the text has room for next: in the last line when they join it, else in a new
// one.
uint64_t DemoRecorder::RoomLocked(uint8_t mask) const {
    const size_t bytes = TextBytesLocked();
    if (JoinsLine(last_, mask)) {  // the last line grows
        const size_t others = bytes - LineBytes(mask, last_->count);
        const uint64_t largest = others > maxBytes_ ? 0 : LargestCountIn(maxBytes_ - others, mask);
        return largest > last_->count ? largest - last_->count : 0;
    }
    return bytes < maxBytes_ ? LargestCountIn(maxBytes_ - bytes, mask) : 0;
}

size_t DemoRecorder::TextBytesLocked() const {
    return headerBytes_ + completedBytes_ + (last_ ? LineBytes(last_->mask, last_->count) : 0);
}

// Both locks held: the completed lines join the file's text, which holds the only copy of them.
void DemoRecorder::TakePendingLocked() {
    if (fileText_.size() == headerBytes_ && pending_.capacity() >= pending_.size() + fileText_.size()) {
        pending_.insert(0, fileText_);  // a long run handed over at once: no second copy
        fileText_.swap(pending_);
    } else {
        if (fileText_.capacity() < fileText_.size() + pending_.size())
            fileText_.reserve(fileText_.size() + pending_.size() + fileText_.size() / 8 + 4096);
        fileText_ += pending_;
    }
    pending_ = std::string();
}

std::string DemoRecorder::LastLineLocked() const {
    return last_ ? FormatDemoRun(*last_) : std::string();
}

// Writes what is new since the last write, under the file's lock only: key reads go on meanwhile. The file
// is written whole once (when the recording replaces a file, or after a failed write), and from then on only
// grows: the lines completed since, then the current run's line, which replaces the one written before. The
// line of a run of no key held (standing still) is written as it begins and then left as it is until the
// run ends or the recording does (`finishing`): standing still writes nothing, and a kill costs the reads of
// that one line. Nothing new: nothing is written.
bool DemoRecorder::WriteFileLocked(std::string* error, bool finishing) {
    std::string lastLine;
    {
        std::lock_guard lock(mutex_);
        TakePendingLocked();
        // The line on disk after the text is the current run's when no run has ended since it was written.
        const bool sameRun = wholeOnDisk_ && textOnDisk_ == fileText_.size() && !tailOnDisk_.empty();
        if (last_ && (finishing || last_->mask != 0 || !sameRun)) lastLine = LastLineLocked();
        if (!finishing && last_ && last_->mask == 0 && sameRun) lastLine = tailOnDisk_;  // standing still
        dirty_ = false;
    }
    const size_t completed = fileText_.size();
    if (wholeOnDisk_) {
        if (textOnDisk_ == completed && lastLine == tailOnDisk_) return true;
        const std::string fresh = fileText_.substr(textOnDisk_) + lastLine;
        if (ReplaceFileTail(path_, fileBytes_, fresh, error)) {
            fileBytes_ += completed - textOnDisk_;
            textOnDisk_ = completed;
            tailOnDisk_ = std::move(lastLine);
            return true;
        }
        wholeOnDisk_ = false;  // what the file's end holds is not known: it is written whole
    }
    // A long text grows by an eighth, not twice over: a session may be tens of megabytes.
    if (fileText_.capacity() < completed + lastLine.size())
        fileText_.reserve(completed + lastLine.size() + completed / 8 + 4096);
    fileText_ += lastLine;
    const size_t header = headerBytes_;
    uint64_t bytes = 0;
    const bool written = WriteFileSafely(
        path_,
        [&](const WritePiece& write) {
            const WritePiece counted = [&](std::string_view piece) {
                bytes += piece.size();
                return write(piece);
            };
            const std::string_view text = fileText_;
            return counted(text.substr(0, header)) && WritePlayedLines(counted) &&
                   counted(text.substr(header));
        },
        error, target_);
    fileText_.resize(completed);
    if (written) {
        wholeOnDisk_ = flushesWhileRecording_;  // a device or a FIFO gets the whole text once, at the end
        textOnDisk_ = completed;
        fileBytes_ = bytes - lastLine.size();
        tailOnDisk_ = std::move(lastLine);
    }
    return written;
}

void DemoRecorder::FlushLoop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, flushInterval_, [this] { return stopping_; });
        if (stopping_) break;
        ++passesBegun_;
        if (dirty_ && flushesWhileRecording_) {
            lock.unlock();
            bool written = false;
            {
                std::lock_guard fileLock(fileMutex_);
                std::string error;
                written = WriteFileLocked(&error);
            }
            ReleaseFreedMemory();  // what a longer text moved out of, or the lines taken
            lock.lock();
            if (!written) dirty_ = true;  // try again at the next interval; Finish reports it
        }
        ++passesEnded_;
        passed_.notify_all();
    }
    passed_.notify_all();
}

void DemoRecorder::WaitForFlush() {
    std::unique_lock lock(mutex_);
    if (!flushesWhileRecording_) return;
    // A pass under way may have taken its reads before this call: the one after it has them all.
    const uint64_t pass = passesBegun_ + 1;
    passed_.wait(lock, [&] { return stopping_ || passesEnded_ >= pass; });
}

bool DemoRecorder::Finish(std::string* error) {
    {
        std::lock_guard lock(mutex_);
        if (finished_) return true;
        finished_ = true;
    }
    StopFlusher();
    std::lock_guard fileLock(fileMutex_);
    return WriteFileLocked(error, true);
}

void DemoRecorder::Discard() {
    bool recorded = false;
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
        recorded = reads_ > 0;
    }
    StopFlusher();
    if (createdFile_ && !recorded) std::remove(path_.c_str());
}

Demo DemoRecorder::Recorded() const {
    std::string text;
    Demo recorded;
    {
        std::lock_guard fileLock(fileMutex_);
        std::lock_guard lock(mutex_);
        text = fileText_ + pending_ + LastLineLocked();
        if (played_) {
            recorded.runs.reserve(playedLines_);
            ForFirstLines(played_->runs, playedLines_, [&](const DemoRun& line) {
                recorded.runs.push_back(line);
                return true;
            });
        }
    }
    std::string error;
    const Demo own = ParseDemo(text, &error).value_or(Demo{});
    recorded.runs.insert(recorded.runs.end(), own.runs.begin(), own.runs.end());
    return recorded;
}

uint64_t DemoRecorder::Reads() const {
    std::lock_guard lock(mutex_);
    return reads_;
}

}  // namespace krast
