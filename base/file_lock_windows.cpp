// A lock on a file that one running program holds at a time, on Windows: LockFileEx on an open file.
#include <windows.h>

#include "base/file_lock.h"
#include "base/windows_text.h"

namespace krast {

std::unique_ptr<FileLock> FileLock::TryTake(const std::string& path, Outcome* outcome, std::string* why) {
    *outcome = Outcome::Failed;
    const auto fail = [why](const std::string& reason) {
        if (why) *why = reason;
        return nullptr;
    };
    // Sharing every access lets a second program open the file too, so a held lock shows up at
    // LockFileEx as HeldElsewhere, not here as a sharing violation reported as Failed.
    const HANDLE file = CreateFileW(WideFromSystem(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return fail(SystemErrorText(GetLastError()));
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return fail("not a regular file");
    }
    // Zeroed offsets and a length of 1 lock just byte 0, which works even in a new, empty file
    // since a range may lie past the end.
    OVERLAPPED whole{};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
        // Taken before CloseHandle, which may change the last error.
        const DWORD reason = GetLastError();
        CloseHandle(file);
        if (reason == ERROR_LOCK_VIOLATION) *outcome = Outcome::HeldElsewhere;
        return fail(reason == ERROR_LOCK_VIOLATION ? "held by another program" : SystemErrorText(reason));
    }
    *outcome = Outcome::Taken;
    return std::unique_ptr<FileLock>(new FileLock(file));
}

FileLock::~FileLock() {
    // Closing the handle gives up the lock; the file itself stays on disk.
    CloseHandle(static_cast<HANDLE>(handle_));
}

}  // namespace krast
