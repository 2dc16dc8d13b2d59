// A lock on a file that one running program holds at a time, on Windows: LockFileEx on an open file.
#include <windows.h>

#include "base/file_lock.h"
#include "base/windows_text.h"

namespace krast {

std::unique_ptr<FileLock> FileLock::TryTake(const std::string& path, Outcome* outcome) {
    *outcome = Outcome::Failed;
    const HANDLE file = CreateFileW(WideFromSystem(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return nullptr;
    }
    OVERLAPPED whole{};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
        if (GetLastError() == ERROR_LOCK_VIOLATION) *outcome = Outcome::HeldElsewhere;
        CloseHandle(file);
        return nullptr;
    }
    *outcome = Outcome::Taken;
    return std::unique_ptr<FileLock>(new FileLock(file));
}

FileLock::~FileLock() {
    CloseHandle(static_cast<HANDLE>(handle_));
}

}  // namespace krast
