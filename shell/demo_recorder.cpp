// Recording key reads as a demo file that is a valid, minimal demo on disk at every moment.
#include "shell/demo_recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

namespace krast {

namespace {

// Collects key reads in memory as runs and keeps a readable demo of them on disk. Create puts a
// header-only file in place and then starts a thread; Record extends or adds runs, and FlushLoop
// rewrites the whole file at intervals when something changed. Finish stops the thread and writes
// the final text. One mutex guards the runs and flags shared by the game's side and the thread,
// and it is released during disk writes.
constexpr uint32_t kMaxRunCount = std::numeric_limits<int32_t>::max();

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& content, std::string* error) {
    const std::string temporary = path + ".part";
    // The message takes errno first, since std::remove may change it.
    auto fail = [&](const char* what) {
        *error = path + ": cannot " + what + ": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    };
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return fail("write");
    const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    // fclose stands first in the condition so the file is closed even after a short write; it can
    // also be the call that reports a failed write of buffered data.
    if (std::fclose(file) != 0 || !written) return fail("write");
    if (std::rename(temporary.c_str(), path.c_str()) != 0) return fail("write");
    return true;
}

std::unique_ptr<DemoRecorder> DemoRecorder::Create(const std::string& path, bool overwrite, std::string* error,
                                                   std::chrono::milliseconds flushInterval) {
    std::unique_ptr<DemoRecorder> recorder(new DemoRecorder(path, flushInterval));
    if (overwrite) {
        if (!recorder->WriteText(recorder->TextLocked(), error)) return nullptr;
    } else {
        // The header goes to a temporary file that is then linked to the name: the name appears with
        // its content at once, and only if no file has it (also one that appeared meanwhile).
        const std::string temporary = path + ".part";
        // The helper adds its own ".part", so this goes through path.part.part, and its error
        // begins with the temporary name, which is swapped for the real path.
        if (!WriteFileAtomically(temporary, recorder->TextLocked(), error)) {
            *error = path + error->substr(temporary.size());
            return nullptr;
        }
        int linked = ::link(temporary.c_str(), path.c_str());
        int linkError = errno;
        if (linked != 0 && linkError != EEXIST) {
            // A file system without hard links: claim the name empty, then put the header in place.
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            linkError = errno;
            if (fd >= 0) {
                ::close(fd);
                linked = std::rename(temporary.c_str(), path.c_str());
                linkError = errno;
            }
        }
        // After a successful link this drops the second name of the same file; after the rename
        // there is nothing left to remove.
        std::remove(temporary.c_str());
        if (linked != 0 && linkError == EEXIST) {
            *error = path + ": the file exists; give --force to overwrite it";
            return nullptr;
        }
        if (linked != 0) {
            *error = path + ": cannot write: " + std::strerror(linkError);
            return nullptr;
        }
    }
    // Started last, so an early return leaves no thread to join and the first write has no rival.
    recorder->flusher_ = std::thread([r = recorder.get()] { r->FlushLoop(); });
    return recorder;
}

DemoRecorder::DemoRecorder(std::string path, std::chrono::milliseconds flushInterval)
    : path_(std::move(path)), flushInterval_(flushInterval) {}

// Stops the thread without writing: without Finish, the file keeps what was last flushed.
DemoRecorder::~DemoRecorder() {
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
    ++reads_;
    dirty_ = true;
    if (!demo_.runs.empty()) {
        DemoRun& current = demo_.runs.back();
        if (current.mask == mask && current.count < kMaxRunCount) {
            ++current.count;
            return;
        }
        // A closed run cannot change again, so its text is formatted once. Masks 4, 4, 4, 0 append
        // the run {4, 3} here when the 0 arrives, and {0, 1} stays open.
        completedText_ += FormatDemoRun(current);
    }
    demo_.runs.push_back({mask, 1});
}

std::string DemoRecorder::TextLocked() const {
    std::string text = std::string(kDemoHeader) + "\n" + completedText_;
    if (!demo_.runs.empty()) text += FormatDemoRun(demo_.runs.back());
    return text;
}

bool DemoRecorder::WriteText(const std::string& text, std::string* error) const {
    return WriteFileAtomically(path_, text, error);
}

void DemoRecorder::FlushLoop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, flushInterval_, [this] { return stopping_; });
        if (stopping_ || !dirty_) continue;
        const std::string text = TextLocked();
        // Cleared before unlocking, so a Record during the write sets it again and the next
        // interval picks it up.
        dirty_ = false;
        lock.unlock();
        std::string error;
        const bool written = WriteText(text, &error);
        lock.lock();
        if (!written) dirty_ = true;  // try again at the next interval; Finish reports it
    }
}

bool DemoRecorder::Finish(std::string* error) {
    std::string text;
    {
        std::lock_guard lock(mutex_);
        if (finished_) return true;
        // Set under the same lock that takes the text, so no read is accepted after the final text
        // is made.
        finished_ = true;
        stopping_ = true;
        text = TextLocked();
    }
    wake_.notify_all();
    // The lock must be free here, because the thread needs it to leave its loop. Joining before
    // the write also keeps an older flush from replacing the final file.
    if (flusher_.joinable()) flusher_.join();
    return WriteText(text, error);
}

Demo DemoRecorder::Recorded() const {
    std::lock_guard lock(mutex_);
    return demo_;
}

uint64_t DemoRecorder::Reads() const {
    std::lock_guard lock(mutex_);
    return reads_;
}

}  // namespace krast
