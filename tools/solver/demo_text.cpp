// Writing a list of key masks as demo text: one line per run of equal masks.
#include "tools/solver/demo_text.h"

#include "demo/demo_file.h"
#include "demo/key_mask_runs.h"

namespace krast::solver {

std::string FormatDemo(const std::vector<uint8_t>& masks, const std::vector<std::string>& comment) {
    KeyMaskRuns runs;
    for (uint8_t mask : masks) runs.Add(mask);
    std::string text(kDemoHeader);
    text += '\n';
    for (const std::string& line : comment) text += "# " + line + '\n';
    for (const DemoRun& run : runs.Runs().runs) text += FormatDemoRun(run);
    return text;
}

}  // namespace krast::solver
