// Numbers as the status lines print them, without printf: a replay formats them at every turn.
#pragma once

#include <algorithm>
#include <charconv>
#include <string_view>

namespace krast {

// Appends `value` right-aligned in `width` characters, as printf's "%*d" does (a longer number takes the
// room it needs); returns the end. `out` has room for `width` or 11 characters, whichever is more.
inline char* AppendNumber(char* out, int value, int width) {
    char digits[12];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    for (int pad = width - static_cast<int>(end - digits); pad > 0; --pad) *out++ = ' ';
    return std::copy(digits, end, out);
}

inline char* AppendText(char* out, std::string_view text) {
    return std::copy(text.begin(), text.end(), out);
}

}  // namespace krast
