// A lock on a file that one running program holds at a time, on POSIX systems: flock on an open file.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "base/file_lock.h"

namespace krast {

std::unique_ptr<FileLock> FileLock::TryTake(const std::string& path, Outcome* outcome, std::string* why) {
    *outcome = Outcome::Failed;
    const auto fail = [why](const char* reason) {
        if (why) *why = reason;
        return nullptr;
    };
    // Non-blocking: a FIFO put in the lock's place must not hold the program up.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) return fail(std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail("not a regular file");
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        ::close(fd);
        if (reason == EWOULDBLOCK) *outcome = Outcome::HeldElsewhere;
        return fail(reason == EWOULDBLOCK ? "held by another program" : std::strerror(reason));
    }
    *outcome = Outcome::Taken;
    return std::unique_ptr<FileLock>(new FileLock(reinterpret_cast<void*>(static_cast<intptr_t>(fd))));
}

FileLock::~FileLock() {
    ::close(static_cast<int>(reinterpret_cast<intptr_t>(handle_)));
}

}  // namespace krast
