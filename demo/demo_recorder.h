// Recording key reads as a demo file that is a valid, minimal demo on disk at every moment.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/safe_file_write.h"
#include "demo/demo_file.h"

namespace krast {

// Collects key reads into runs of equal masks. At every flush interval while reads come in, and once more
// by Finish, the file gets what is new: it is written whole (safely, see base/safe_file_write.h) once, and
// then only grows at its end, so what is on disk is always a demo: one header and one line per run, never
// two adjacent equal masks; the line of a run of no key held is left with the count it began with until
// the run or the recording ends (standing still writes nothing). A kill while a line is being added leaves
// that line cut short, and only it (the session mends it: MendCutLine).
// Destroying the recorder without Finish leaves the file as the last flush wrote it, exactly as a
// killed program would. The text never grows past `maxBytes`, the end of its last line not counted (by
// default the most a demo may hold, so every recording can be read back, and every demo read can be
// copied whole): once it would, the recorder is full and further reads are not kept.
class DemoRecorder {
  public:
    // A new file is created at once with the header alone. An existing file is an error unless
    // `overwrite`; then it is kept as it is until the first key read is recorded. Returns nothing and
    // sets `error` (naming the file) when it cannot. The program's own files (`target`) are only ever
    // regular files.
    static std::unique_ptr<DemoRecorder> Create(
        const std::string& path, bool overwrite, std::string* error,
        std::chrono::milliseconds flushInterval = std::chrono::seconds(1),
        WriteTarget target = WriteTarget::Named, size_t maxBytes = kMaxDemoBytes);
    ~DemoRecorder();
    DemoRecorder(const DemoRecorder&) = delete;
    DemoRecorder& operator=(const DemoRecorder&) = delete;

    // Notes after the header, one comment line each (DemoNoteLine): which program wrote the demo, where it
    // goes on from. Before the first write of reads; a file this recorder created has them at the next flush.
    void AddNotes(const std::vector<std::string>& notes);

    // Adds one key read. Safe from any thread; ignored once finished or full.
    void Record(uint8_t mask);
    // Adds every read of `reads` (a game already played), as Record would one by one.
    void RecordRuns(const Demo& reads);
    // As RecordRuns, before any other read, but without a copy: the file's lines are made from `played` at
    // each write, and the recorder keeps it (a continued session may be tens of megabytes). The file's
    // text is the same as RecordRuns would make.
    void StartWith(std::shared_ptr<const Demo> played);
    // Whether a read was left out because the text would have grown past its limit.
    bool Full() const;

    // Writes every read so far and stops recording. Returns false and sets `error` when the file
    // cannot be written (also when an earlier flush failed and this one fails again).
    bool Finish(std::string* error);

    // Stops recording without a last write: the game never started. A file this recorder created is
    // removed; a file it was given to overwrite is left as it was if no read was recorded.
    void Discard();

    // Waits until the flusher has looked at every read recorded before the call, and written what of them
    // was new: the next flush interval's pass. At once when no flusher runs (finished, or a file that only
    // Finish writes).
    void WaitForFlush();

    // The recording so far (read back from its text).
    Demo Recorded() const;
    uint64_t Reads() const;

  private:
    DemoRecorder(std::string path, std::chrono::milliseconds flushInterval, WriteTarget target,
                 size_t maxBytes);
    size_t TextBytesLocked() const;
    bool TakePlayed(std::shared_ptr<const Demo>& played);
    bool WritePlayedLines(const WritePiece& write) const;
    void TakePendingLocked();
    std::string LastLineLocked() const;
    bool WriteFileLocked(std::string* error, bool finishing = false);
    void AddWithinLimitLocked(uint8_t mask, uint64_t count);
    uint64_t RoomLocked(uint8_t mask) const;
    void FlushLoop();
    void StopFlusher();

    const std::string path_;
    const std::chrono::milliseconds flushInterval_;
    const WriteTarget target_;
    const size_t maxBytes_;  // of the text with the end of its last line (which the limit does not count)
    bool createdFile_ = false;
    bool flushesWhileRecording_ = true;  // false: only Finish writes (a device or a FIFO)

    // What is written, and no copy of it: the header, the lines of the game the recording started with
    // (set under both locks), the file's text up to the lines the flusher last took (its lock first, then
    // mutex_), the lines completed since, and the current run.
    mutable std::mutex fileMutex_;
    std::shared_ptr<const Demo> played_;
    uint64_t playedLines_ = 0;  // the lines of `played_` before the current run
    std::string fileText_;
    size_t headerBytes_ = 0;  // of the header and the notes at the start of fileText_
    // What the file holds (the file's lock held): when `wholeOnDisk_`, the text's first `textOnDisk_` bytes
    // (`fileBytes_` in the file, with the lines of `played_`), then `tailOnDisk_`, the current run's line or
    // "".
    bool wholeOnDisk_ = false;
    size_t textOnDisk_ = 0;
    uint64_t fileBytes_ = 0;
    std::string tailOnDisk_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable passed_;  // the flusher ended a pass, or stopped
    uint64_t passesBegun_ = 0, passesEnded_ = 0;
    std::string pending_;
    size_t completedBytes_ = 0;  // the completed lines' bytes, taken or not
    std::optional<DemoRun> last_;
    uint64_t reads_ = 0;
    bool dirty_ = false;
    bool stopping_ = false;
    bool finished_ = false;
    bool full_ = false;
    std::thread flusher_;
};

}  // namespace krast
