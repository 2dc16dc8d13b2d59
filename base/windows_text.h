// Text across the Windows API (Windows only): file names between the program's strings and the API's
// wide strings, and error texts.
#pragma once

#include <windows.h>

#include <string>

namespace krast {

// The program's strings are in the system's code page (UTF-8 with the program's manifest, as its
// command line is), like every name given to fopen.
std::wstring WideFromSystem(const std::string& text);
// "" when `text` has a character the code page cannot show.
std::string SystemFromWide(const std::wstring& text);

// The system's text for an error code from GetLastError, without the final full stop.
std::string SystemErrorText(DWORD code);

}  // namespace krast
