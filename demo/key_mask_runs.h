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

    const Demo& Runs() const { return demo_; }
    uint64_t Reads() const { return reads_; }

  private:
    Demo demo_;
    uint64_t reads_ = 0;
};

}  // namespace krast
