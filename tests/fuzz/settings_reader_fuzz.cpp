// libFuzzer on the settings reader: any text is read or refused whole with one line, never a crash, a
// stack overflow or a hang; what is read is written back and reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "shell/window/files/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const krast::SettingsRead read = krast::ParseSettings(text);
    if (read.unreadable) {
        if (read.problems.size() != 1) std::abort();
        return 0;
    }
    const std::string written = krast::FormatSettings(read.settings, read.unknownEntries);
    const krast::SettingsRead again = krast::ParseSettings(written);
    // The same settings and the same unknown entries (their problems name them; a value of ours that
    // could not be used is written as its default, so its problem goes); written again, the text is the
    // same (toml++ may write a number such as 0x6 as 6 once).
    const auto unknown = [](const std::vector<std::string>& problems) {
        std::vector<std::string> entries;
        for (const std::string& problem : problems) {
            if (problem.rfind("unknown entry ", 0) == 0) entries.push_back(problem);
        }
        return entries;
    };
    // Unknown entries toml++ could not write back readably are dropped on purpose (the player's file is
    // then kept aside instead): only carried ones must come back.
    const bool carried = !read.unknownEntries.empty() || unknown(read.problems).empty();
    if (again.unreadable || again.valuesLost || !(again.settings == read.settings) ||
        (carried && unknown(again.problems) != unknown(read.problems)) ||
        krast::FormatSettings(again.settings, again.unknownEntries) != written) {
        std::abort();
    }
    return 0;
}
