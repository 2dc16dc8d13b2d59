// One safe way to write a whole output file, on POSIX systems: mkstemps, fsync, rename.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/safe_file_write.h"
#include "base/temporary_names.h"

namespace krast {

namespace {

namespace fs = std::filesystem;

bool Fail(const std::string& path, int reason, std::string* error) {
    *error = path + ": cannot write: " + std::strerror(reason);
    return false;
}

// Writes all of `content` to `fd`, through short writes and interruptions.
bool WriteAll(int fd, const ContentInPieces& content) {
    return content([fd](std::string_view piece) {
        while (!piece.empty()) {
            const ssize_t written = ::write(fd, piece.data(), piece.size());
            if (written < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            piece.remove_prefix(static_cast<size_t>(written));
        }
        return true;
    });
}

ContentInPieces Whole(std::string_view content) {
    return [content](const WritePiece& write) { return write(content); };
}

// A device, FIFO or socket: written in place, as a shell's '>' would.
bool WriteInPlace(const std::string& path, const ContentInPieces& content, std::string* error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Fail(path, errno, error);
    if (!WriteAll(fd, content)) {
        const int reason = errno;
        ::close(fd);
        return Fail(path, reason, error);
    }
    if (::close(fd) != 0) return Fail(path, errno, error);
    return true;
}

// Writes `content` to a new unique file beside `target`; returns its name, or "" with errno set.
std::string WriteTemporaryBeside(const std::string& target, const ContentInPieces& content, mode_t mode) {
    const fs::path targetPath(target);
    const fs::path folder = targetPath.has_parent_path() ? targetPath.parent_path() : fs::path(".");
    const TemporaryNameParts parts = TemporaryNamePartsFor(targetPath.filename().string());
    std::string name =
        (folder / (parts.before + std::string(kTemporaryUniqueLength, 'X') + parts.after)).string();
    const int fd = ::mkstemps(name.data(), static_cast<int>(parts.after.size()));
    if (fd < 0) return "";
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, content) && ::fsync(fd) == 0;
    int reason = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {  // a full disk may only show at close
        ok = false;
        reason = errno;
    }
    if (!ok) {
        ::unlink(name.c_str());
        errno = reason;
        return "";
    }
    return name;
}

// The process's umask, read without changing it: setting it to read it back would, for a moment, let
// another thread's new folder or file be made wider than the player allows.
mode_t ReadUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
    return 022;  // without /proc: the usual mask, never a wider one
}

// Read at each write (a small read of /proc): the player's umask, as it is now.
mode_t NewFileMode() {
    return 0666 & ~ReadUmask();
}

}  // namespace

std::string ResolveOutputPath(const std::string& path) {
    fs::path current(path);
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(current, ec))) return current.string();
        const fs::path target = fs::read_symlink(current, ec);
        if (ec) return current.string();
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return current.string();  // a loop of links: the write fails with the system's reason
}

bool CheckOutputPath(const std::string& path, std::string* error) {
    struct stat info {};
    // Followed to the end first: a link into /proc (/dev/stdout on a pipe) names no path to replace.
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return Fail(path, EISDIR, error);
        if (!S_ISREG(info.st_mode)) return ::access(path.c_str(), W_OK) == 0 || Fail(path, errno, error);
    } else if (errno != ENOENT) {
        return Fail(path, errno, error);
    }
    const fs::path targetPath(ResolveOutputPath(path));
    const std::string folder = targetPath.has_parent_path() ? targetPath.parent_path().string() : ".";
    if (::stat(folder.c_str(), &info) != 0) return Fail(path, errno, error);
    if (!S_ISDIR(info.st_mode)) return Fail(path, ENOTDIR, error);
    return ::access(folder.c_str(), W_OK | X_OK) == 0 || Fail(path, errno, error);
}

bool WriteFileSafely(const std::string& path, std::string_view content, std::string* error,
                     WriteTarget target) {
    return WriteFileSafely(path, Whole(content), error, target);
}

bool WriteFileSafely(const std::string& path, const ContentInPieces& content, std::string* error,
                     WriteTarget target) {
    struct stat info {};
    mode_t mode = NewFileMode();
    // Followed to the end first: a link into /proc (/dev/stdout on a pipe) names no path to replace.
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return Fail(path, EISDIR, error);
        if (!S_ISREG(info.st_mode)) {
            if (target == WriteTarget::Named) return WriteInPlace(path, content, error);
            *error = path + ": cannot write: not a regular file";
            return false;
        }
        if (info.st_mode & S_IRUSR) mode = info.st_mode & 07777;
    } else if (errno != ENOENT) {
        return Fail(path, errno, error);
    }
    const std::string replaced = ResolveOutputPath(path);
    const std::string temporary = WriteTemporaryBeside(replaced, content, mode);
    if (temporary.empty()) return Fail(path, errno, error);
    if (::rename(temporary.c_str(), replaced.c_str()) != 0) {
        const int reason = errno;
        ::unlink(temporary.c_str());
        return Fail(path, reason, error);
    }
    return true;
}

bool NamesStandardInput(const std::string& path) {
    struct stat input {
    }, output{};
    if (::fstat(STDIN_FILENO, &input) != 0 || !(S_ISREG(input.st_mode) || S_ISFIFO(input.st_mode)))
        return false;
    return ::stat(path.c_str(), &output) == 0 && output.st_dev == input.st_dev &&
           output.st_ino == input.st_ino;
}

bool ReplaceFileTail(const std::string& path, uint64_t keep, std::string_view content, std::string* error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Fail(path, errno, error);
    struct stat status {};
    bool ok = ::fstat(fd, &status) == 0;
    int reason = errno;
    if (ok && (!S_ISREG(status.st_mode) || static_cast<uint64_t>(status.st_size) < keep)) {
        ::close(fd);
        *error = path + ": cannot write: " +
                 (S_ISREG(status.st_mode) ? "changed by another program" : "not a regular file");
        return false;
    }
    const off_t at = static_cast<off_t>(keep);
    ok = ok && (static_cast<uint64_t>(status.st_size) == keep || ::ftruncate(fd, at) == 0) &&
         ::lseek(fd, at, SEEK_SET) == at && WriteAll(fd, Whole(content)) && ::fdatasync(fd) == 0;
    reason = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = errno;
    }
    return ok || Fail(path, reason, error);
}

NewFileResult WriteNewFileSafely(const std::string& path, std::string_view content, std::string* error) {
    const std::string temporary = WriteTemporaryBeside(path, Whole(content), NewFileMode());
    if (temporary.empty()) {
        Fail(path, errno, error);
        return NewFileResult::Failed;
    }
    // A hard link claims the name only if nothing has it, and shows the whole content at once.
    int linked = ::link(temporary.c_str(), path.c_str());
    int reason = errno;
    if (linked != 0 && reason != EEXIST) {
        // A file system without hard links: claim the name empty, then rename the content over it.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        reason = errno;
        if (fd >= 0) {
            ::close(fd);
            linked = ::rename(temporary.c_str(), path.c_str());
            reason = errno;
        }
    }
    ::unlink(temporary.c_str());
    if (linked == 0) return NewFileResult::Written;
    if (reason == EEXIST) return NewFileResult::Exists;
    Fail(path, reason, error);
    return NewFileResult::Failed;
}

}  // namespace krast
