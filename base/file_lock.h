// A lock on a file that one running program holds at a time, released when it exits by any route.
#pragma once

#include <memory>
#include <string>

namespace krast {

class FileLock {
  public:
    enum class Outcome { Taken, HeldElsewhere, Failed };

    // Takes the lock on `path` (creating the file if need be) without waiting, never held up by what is
    // there (a FIFO). `outcome` says whether it was taken, another running program holds it, or it could
    // not be made (a read-only folder, a folder or a FIFO in its place): then `why` says why.
    static std::unique_ptr<FileLock> TryTake(const std::string& path, Outcome* outcome,
                                             std::string* why = nullptr);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    explicit FileLock(void* handle) : handle_(handle) {}
    void* handle_;  // the system's handle of the open file, which holds the lock
};

}  // namespace krast
