// One safe way to write a whole output file, on Windows: a unique file beside it, flushed, then moved over
// it.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>

#include "base/safe_file_write.h"
#include "base/temporary_names.h"
#include "base/windows_text.h"

namespace krast {

namespace {

bool Fail(const std::string& path, const std::string& reason, std::string* error) {
    *error = path + ": cannot write: " + reason;
    return false;
}

bool Fail(const std::string& path, DWORD reason, std::string* error) {
    return Fail(path, SystemErrorText(reason), error);
}

// Writes all of `content` to `file`.
bool WriteAll(HANDLE file, const ContentInPieces& content) {
    return content([file](std::string_view piece) {
        while (!piece.empty()) {
            const DWORD chunk = static_cast<DWORD>(std::min<size_t>(piece.size(), 1u << 30));
            DWORD written = 0;
            if (!WriteFile(file, piece.data(), chunk, &written, nullptr)) return false;
            piece.remove_prefix(written);
        }
        return true;
    });
}

ContentInPieces Whole(std::string_view content) {
    return [content](const WritePiece& write) { return write(content); };
}

// What an existing name is: a file on disk, a folder, or something written in place (NUL, CON, a pipe).
enum class Existing { None, File, Folder, Device, Unknown };

Existing WhatIsThere(const std::wstring& target, DWORD* reason) {
    const HANDLE handle =
        CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        *reason = GetLastError();
        return *reason == ERROR_FILE_NOT_FOUND ? Existing::None : Existing::Unknown;
    }
    Existing kind = Existing::Device;
    if (GetFileType(handle) == FILE_TYPE_DISK) {
        BY_HANDLE_FILE_INFORMATION info{};
        kind = GetFileInformationByHandle(handle, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                   ? Existing::Folder
                   : Existing::File;
    }
    CloseHandle(handle);
    return kind;
}

// CON, PRN, AUX, COM1 to COM9 and LPT1 to LPT9 name devices in every folder, with any extension
// ("aux.json" is AUX): never an output. NUL alone is the null device, as /dev/null is elsewhere.
bool IsReservedDeviceName(const std::string& path) {
    const size_t slash = path.find_last_of("\\/:");
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    const bool bare = name.find('.') == std::string::npos;
    name = name.substr(0, name.find('.'));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    if (name == "CON" || name == "PRN" || name == "AUX") return true;
    if (name == "NUL") return !bare;
    return name.size() == 4 && (name.rfind("COM", 0) == 0 || name.rfind("LPT", 0) == 0) && name[3] >= '1' &&
           name[3] <= '9';
}

// "x.kdemo:ads" names an alternate data stream of x.kdemo, which no folder shows the player: never an
// output. A drive ("C:") and the "\\?\" prefix are no stream part.
bool HasStreamPart(std::string path) {
    if (path.rfind("\\\\?\\", 0) == 0 || path.rfind("\\\\.\\", 0) == 0) path.erase(0, 4);
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
        path.erase(0, 2);
    return path.find(':') != std::string::npos;
}

// A file marked read-only is kept: Windows refuses to move a file over it, and Wine is made to agree.
bool IsReadOnly(const std::wstring& file) {
    const DWORD attributes = GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

bool WriteInPlace(const std::string& path, const std::wstring& target, const ContentInPieces& content,
                  std::string* error) {
    const HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Fail(path, GetLastError(), error);
    const bool written = WriteAll(file, content);
    const DWORD reason = GetLastError();
    CloseHandle(file);
    return written || Fail(path, reason, error);
}

// Writes `content` to a new unique file beside `target`, flushed to disk; returns its name, or "" with
// `reason` set.
std::wstring WriteTemporaryBeside(const std::wstring& target, const ContentInPieces& content, DWORD* reason) {
    static std::atomic<uint32_t> counter{0};
    const size_t slash = target.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? L"" : target.substr(0, slash + 1);
    const std::wstring name = slash == std::wstring::npos ? target : target.substr(slash + 1);
    const TemporaryNameParts parts = TemporaryNamePartsFor(SystemFromWide(name));
    for (int attempt = 0; attempt < 100; ++attempt) {
        uint32_t unique = GetCurrentProcessId() * 2654435761u ^ static_cast<uint32_t>(GetTickCount64()) ^
                          (counter.fetch_add(1) << 20);
        std::string letters;  // 62 to the sixth holds any 32-bit number
        for (size_t i = 0; i < kTemporaryUniqueLength; ++i, unique /= 62)
            letters += kTemporaryUniqueLetters[unique % 62];
        const std::wstring temporary = folder + WideFromSystem(parts.before + letters + parts.after);
        const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            *reason = GetLastError();
            if (*reason == ERROR_FILE_EXISTS) continue;
            return L"";
        }
        const bool ok = WriteAll(file, content) && FlushFileBuffers(file);
        *reason = GetLastError();
        if (!CloseHandle(file) && ok) *reason = GetLastError();  // a full disk may only show at close
        if (ok) return temporary;
        DeleteFileW(temporary.c_str());
        return L"";
    }
    return L"";
}

// Moves `temporary` to `target` (over an existing file when `replace`). A virus scanner or the
// search indexer can hold a new file open for a moment; such a move is tried again a few times.
bool MoveIntoPlace(const std::wstring& temporary, const std::wstring& target, bool replace, DWORD* reason) {
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    for (int attempt = 0;; ++attempt) {
        if (MoveFileExW(temporary.c_str(), target.c_str(), flags)) return true;
        *reason = GetLastError();
        const bool busy = *reason == ERROR_SHARING_VIOLATION || *reason == ERROR_ACCESS_DENIED ||
                          *reason == ERROR_LOCK_VIOLATION;
        if (!busy || attempt == 10) return false;
        Sleep(20);
    }
}

}  // namespace

std::string ResolveOutputPath(const std::string& path) {
    const std::wstring wide = WideFromSystem(path);
    const HANDLE handle = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return path;
    std::wstring final(MAX_PATH, L'\0');
    DWORD length = 0;
    if (GetFileType(handle) == FILE_TYPE_DISK) {
        length = GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()), 0);
        if (length >= final.size()) {
            final.resize(length + 1);
            length = GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()), 0);
        }
    }
    CloseHandle(handle);
    if (length == 0 || length >= final.size()) return path;  // a device, or unknown: the name as given
    final.resize(length);
    // "\\?\C:\folder\file" and "\\?\UNC\server\share\file" as a user would write them.
    if (final.rfind(L"\\\\?\\UNC\\", 0) == 0) {
        final = L"\\\\" + final.substr(8);
    } else if (final.rfind(L"\\\\?\\", 0) == 0) {
        final = final.substr(4);
    }
    return SystemFromWide(final);
}

bool CheckOutputPath(const std::string& path, std::string* error) {
    if (IsReservedDeviceName(path)) return Fail(path, "a reserved device name", error);
    if (HasStreamPart(path)) return Fail(path, "a name with a stream part (\":\")", error);
    const std::wstring target = WideFromSystem(ResolveOutputPath(path));
    DWORD reason = 0;
    switch (WhatIsThere(target, &reason)) {
        case Existing::Folder:
            return Fail(path, "it is a folder", error);
        case Existing::Device: {
            const HANDLE device =
                CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (device == INVALID_HANDLE_VALUE) return Fail(path, GetLastError(), error);
            CloseHandle(device);
            return true;
        }
        case Existing::Unknown:
            if (reason != ERROR_PATH_NOT_FOUND) return Fail(path, reason, error);
            break;
        case Existing::File:
            if (IsReadOnly(target)) return Fail(path, ERROR_ACCESS_DENIED, error);
            break;
        case Existing::None:
            break;
    }
    // Whether the folder takes a new file: the surest way on Windows is to make one (and remove it).
    const std::wstring probe = WriteTemporaryBeside(target, Whole(""), &reason);
    if (probe.empty()) return Fail(path, reason, error);
    DeleteFileW(probe.c_str());
    return true;
}

bool WriteFileSafely(const std::string& path, std::string_view content, std::string* error,
                     WriteTarget writeTarget) {
    return WriteFileSafely(path, Whole(content), error, writeTarget);
}

bool WriteFileSafely(const std::string& path, const ContentInPieces& content, std::string* error,
                     WriteTarget writeTarget) {
    const std::wstring target = WideFromSystem(ResolveOutputPath(path));
    DWORD reason = 0;
    switch (WhatIsThere(target, &reason)) {
        case Existing::Folder:
            return Fail(path, "it is a folder", error);
        case Existing::Device:
            if (writeTarget == WriteTarget::ProgramsOwn) return Fail(path, "not a regular file", error);
            return WriteInPlace(path, target, content, error);
        case Existing::Unknown:
            if (reason != ERROR_PATH_NOT_FOUND) return Fail(path, reason, error);
            break;  // the folder is missing: the temporary file's creation says so
        case Existing::File:
            if (IsReadOnly(target)) return Fail(path, ERROR_ACCESS_DENIED, error);
            break;
        case Existing::None:
            break;
    }
    const std::wstring temporary = WriteTemporaryBeside(target, content, &reason);
    if (temporary.empty()) return Fail(path, reason, error);
    if (!MoveIntoPlace(temporary, target, true, &reason)) {
        DeleteFileW(temporary.c_str());
        return Fail(path, reason, error);
    }
    return true;
}

bool NamesStandardInput(const std::string& path) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    BY_HANDLE_FILE_INFORMATION in{}, out{};
    if (input == nullptr || input == INVALID_HANDLE_VALUE || GetFileType(input) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(input, &in)) {
        return false;
    }
    const HANDLE output =
        CreateFileW(WideFromSystem(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (output == INVALID_HANDLE_VALUE) return false;
    const bool same = GetFileType(output) == FILE_TYPE_DISK && GetFileInformationByHandle(output, &out) &&
                      in.dwVolumeSerialNumber == out.dwVolumeSerialNumber &&
                      in.nFileIndexHigh == out.nFileIndexHigh && in.nFileIndexLow == out.nFileIndexLow;
    CloseHandle(output);
    return same;
}

bool ReplaceFileTail(const std::string& path, uint64_t keep, std::string_view content, std::string* error) {
    const HANDLE file = CreateFileW(WideFromSystem(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Fail(path, GetLastError(), error);
    LARGE_INTEGER size{}, at{};
    at.QuadPart = static_cast<LONGLONG>(keep);
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size) ||
        static_cast<uint64_t>(size.QuadPart) < keep) {
        CloseHandle(file);
        return Fail(path, "not a regular file, or changed by another program", error);
    }
    const bool ok = SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && SetEndOfFile(file) &&
                    WriteAll(file, Whole(content)) && FlushFileBuffers(file);
    const DWORD reason = GetLastError();
    CloseHandle(file);
    return ok || Fail(path, reason, error);
}

NewFileResult WriteNewFileSafely(const std::string& path, std::string_view content, std::string* error) {
    const std::wstring target = WideFromSystem(path);
    DWORD reason = 0;
    // A device (NUL) is there already, as /dev/null is elsewhere; a move onto it would fail ("Bad device
    // type"). Any other name taken meanwhile is told by the move itself.
    if (WhatIsThere(target, &reason) == Existing::Device) return NewFileResult::Exists;
    const std::wstring temporary = WriteTemporaryBeside(target, Whole(content), &reason);
    if (temporary.empty()) {
        Fail(path, reason, error);
        return NewFileResult::Failed;
    }
    // Without MOVEFILE_REPLACE_EXISTING the move claims the name only if nothing has it, and the name
    // appears with the whole content at once.
    if (MoveIntoPlace(temporary, target, false, &reason)) return NewFileResult::Written;
    DeleteFileW(temporary.c_str());
    if (reason == ERROR_ALREADY_EXISTS || reason == ERROR_FILE_EXISTS) return NewFileResult::Exists;
    Fail(path, reason, error);
    return NewFileResult::Failed;
}

}  // namespace krast
