// Text across the Windows API (Windows only): file names and error texts.
#include "base/windows_text.h"

namespace krast {

std::wstring WideFromSystem(const std::string& text) {
    // The API treats a length of zero as an error, so empty text is answered here.
    if (text.empty()) return L"";
    const int size = static_cast<int>(text.size());
    // The call without a buffer just measures. The explicit size means no terminator is counted,
    // so the string gets exactly its characters.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string SystemFromWide(const std::wstring& text) {
    if (text.empty()) return "";
    const int size = static_cast<int>(text.size());
    BOOL lossy = FALSE;
    const bool utf8 = GetACP() == CP_UTF8;  // UTF-8 takes no lossy flag: it shows everything
    const int length =
        WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, utf8 ? nullptr : &lossy);
    // A replaced character would make the result name some other file, so the whole text is
    // refused.
    if (length == 0 || lossy) return "";
    std::string narrow(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::string SystemErrorText(DWORD code) {
    char* buffer = nullptr;
    // The system allocates the buffer and stores its address through the cast pointer; LocalFree
    // releases it after the copy. Inserts such as %1 stay as text, as no arguments are passed.
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text = length > 0 ? std::string(buffer, length) : "error " + std::to_string(code);
    LocalFree(buffer);
    // System messages usually end in a full stop and a line break: "Access is denied.\r\n" becomes
    // "Access is denied".
    while (!text.empty() &&
           (text.back() == '\n' || text.back() == '\r' || text.back() == '.' || text.back() == ' '))
        text.pop_back();
    return text;
}

}  // namespace krast
