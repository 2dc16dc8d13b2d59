// Writing a list of key masks as demo text: one line per run of equal masks.
#include "tools/solver/demo_text.h"

#include "shell/demo_file.h"

namespace krast::solver {

std::string FormatDemo(const std::vector<uint8_t>& masks, const std::vector<std::string>& comment) {
    std::string text(kDemoHeader);
    text += '\n';
    for (const std::string& line : comment) text += "# " + line + '\n';
    for (size_t i = 0; i < masks.size();) {
        size_t j = i;
        while (j < masks.size() && masks[j] == masks[i]) ++j;
        text += std::to_string(masks[i]) + ' ' + std::to_string(j - i) + '\n';
        i = j;
    }
    return text;
}

}  // namespace krast::solver
