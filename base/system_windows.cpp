// What the program asks of the operating system, on Windows.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "base/system.h"
#include "base/windows_text.h"

namespace krast {

std::filesystem::path ProgramFile() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return {};
        if (length < name.size()) {
            name.resize(length);
            return name;
        }
        name.resize(name.size() * 2);  // cut short: a longer path
    }
}

bool IsDeviceOrPipe(const std::string& path) {
    // No access asked: nothing is read, and a device opens without waiting for one.
    const HANDLE handle =
        CreateFileW(WideFromSystem(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool onDisk = GetFileType(handle) == FILE_TYPE_DISK;
    CloseHandle(handle);
    return !onDisk;
}

std::tm LocalTime(std::time_t when) {
    std::tm local{};
    localtime_s(&local, &when);
    return local;
}

namespace {

bool IsOpen(DWORD stream) {
    const HANDLE handle = GetStdHandle(stream);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Whether standard error goes somewhere: a file or pipe it was redirected to, or the console started from.
bool errorsHaveAReader = false;

}  // namespace

void UseTheStartingConsole() {
    const bool outputOpen = IsOpen(STD_OUTPUT_HANDLE);
    const bool errorsOpen = IsOpen(STD_ERROR_HANDLE);
    errorsHaveAReader = errorsOpen;
    if (outputOpen && errorsOpen) return;               // redirected to a file or a pipe: kept there
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;  // started from Explorer: nobody would read it
    if (!outputOpen) std::freopen("CONOUT$", "w", stdout);
    if (!errorsOpen) errorsHaveAReader = std::freopen("CONOUT$", "w", stderr) != nullptr;
}

// A windowed program's errors redirected to a file or a pipe are read there (by whoever redirected them,
// a script or a shell), as they are in the console it was started from.
bool ErrorsHaveAReader() {
    return errorsHaveAReader;
}

void StandardOutputAsBytes() {
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
}

void ReleaseFreedMemory() {
    HeapCompact(GetProcessHeap(), 0);
}

}  // namespace krast
