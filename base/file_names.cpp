// What every file name the program makes keeps to: the longest name file systems take.
#include "base/file_names.h"

namespace krast {

std::string CutToBytes(const std::string& name, size_t bytes) {
    if (name.size() <= bytes) return name;
    size_t kept = bytes;
    while (kept > 0 && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80)
        --kept;  // a continuation byte
    return name.substr(0, kept);
}

}  // namespace krast
