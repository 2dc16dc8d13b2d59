// Records every key read of a game in memory (the browser has no files) as demo text, one run a line.
#include "web/in_memory_demo_recorder.h"

namespace krast {

void InMemoryDemoRecorder::Add(uint8_t mask) {
    // A run never passes the largest count a demo line may hold; a longer run takes a second line.
    constexpr uint32_t kMaxCount = 2147483647;
    if (!demo_.runs.empty() && demo_.runs.back().mask == mask && demo_.runs.back().count < kMaxCount) {
        ++demo_.runs.back().count;
    } else {
        demo_.runs.push_back({mask, 1});
    }
}

std::string InMemoryDemoRecorder::Text() const {
    return FormatDemo(demo_);
}

}  // namespace krast
