// A lock on a file that one running program holds at a time, on POSIX systems: flock on an open file.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "base/file_lock.h"

namespace krast {

std::unique_ptr<FileLock> FileLock::TryTake(const std::string& path, Outcome* outcome) {
    *outcome = Outcome::Failed;
    // Non-blocking: a FIFO put in the lock's place must not hold the program up.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) *outcome = Outcome::HeldElsewhere;
        ::close(fd);
        return nullptr;
    }
    *outcome = Outcome::Taken;
    return std::unique_ptr<FileLock>(new FileLock(reinterpret_cast<void*>(static_cast<intptr_t>(fd))));
}

FileLock::~FileLock() {
    ::close(static_cast<int>(reinterpret_cast<intptr_t>(handle_)));
}

}  // namespace krast
