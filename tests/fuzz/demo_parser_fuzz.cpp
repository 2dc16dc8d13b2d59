// libFuzzer target for demo text: any bytes must either parse into a demo that formats and parses
// back to itself, or be refused with a line-numbered reason.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "demo/demo_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto demo = krast::ParseDemo(text, &error);
    if (!demo) {
        if (error.rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    std::string again;
    auto reparsed = krast::ParseDemo(krast::FormatDemo(*demo), &again);
    if (!reparsed || reparsed->runs.size() != demo->runs.size()) std::abort();
    for (size_t i = 0; i < demo->runs.size(); ++i) {
        const krast::DemoRun& a = demo->runs[i];
        const krast::DemoRun& b = reparsed->runs[i];
        if (a.mask != b.mask || a.count != b.count || a.count == 0) std::abort();
    }
    return 0;
}
