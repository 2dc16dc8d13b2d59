// Key reads collected as a demo's runs of equal masks: the one run-length recorder of every host.
#pragma once

#include <cstdint>
#include <string>

#include "demo/demo_file.h"

namespace krast {

// Adds key reads one at a time. A run never passes the largest count a demo line may hold; a longer
// run goes on in a second line with the same mask.
class KeyMaskRuns {
  public:
    void Add(uint8_t mask) {
        ++reads_;
        if (!demo_.runs.empty()) {
            DemoRun& current = demo_.runs.back();
            if (current.mask == mask && current.count < kMaxDemoRunCount) {
                ++current.count;
                return;
            }
        }
        demo_.runs.push_back({mask, 1});
    }

    // Adds `count` reads of `mask` at once, as that many calls of Add would.
    void AddRun(uint8_t mask, uint64_t count) {
        if (count == 0) return;
        Add(mask);
        --count;
        DemoRun* current = &demo_.runs.back();
        while (count > 0) {
            const uint64_t room = kMaxDemoRunCount - current->count;
            const uint64_t taken = count < room ? count : room;
            current->count += static_cast<uint32_t>(taken);
            reads_ += taken;
            count -= taken;
            if (count > 0) {
                Add(mask);  // a full run goes on in a new line
                --count;
                current = &demo_.runs.back();
            }
        }
    }

    const Demo& Runs() const { return demo_; }
    uint64_t Reads() const { return reads_; }

  private:
    Demo demo_;
    uint64_t reads_ = 0;
};

}  // namespace krast
