// What the program asks of the operating system, on Windows.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "base/system.h"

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

}  // namespace

void UseTheStartingConsole() {
    const bool outputOpen = IsOpen(STD_OUTPUT_HANDLE);
    const bool errorsOpen = IsOpen(STD_ERROR_HANDLE);
    if (outputOpen && errorsOpen) return;               // redirected to a file or a pipe: kept there
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;  // started from Explorer: nobody would read it
    if (!outputOpen) std::freopen("CONOUT$", "w", stdout);
    if (!errorsOpen) std::freopen("CONOUT$", "w", stderr);
}

bool ErrorsReachATerminal() {
    return _isatty(_fileno(stderr)) != 0;
}

void StandardOutputAsBytes() {
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
}

void ReleaseFreedMemory() {
    HeapCompact(GetProcessHeap(), 0);
}

}  // namespace krast
