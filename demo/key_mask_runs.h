// Key reads collected as a demo's runs of equal masks: the one run-length recorder of every host.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "demo/demo_file.h"

namespace krast {

// Whether a read of `mask` joins the line `last` (none before the first read): the same mask, and room
// for one more read in a line.
inline bool JoinsLine(const std::optional<DemoRun>& last, uint8_t mask) {
    return last && last->mask == mask && last->count < kMaxDemoRunCount;
}

// The one rule by which key reads make a demo's lines: reads join the last line while they may
// (JoinsLine), and the rest start new lines, each of the largest count a line holds until the last.
// `last` ends as the new last line; each line a new one follows is handed to `finished` first, which
// returns false to stop at once. Returns the reads not added (none unless stopped).
template <typename Finished>
uint64_t JoinReads(std::optional<DemoRun>& last, uint8_t mask, uint64_t count, Finished&& finished) {
    if (JoinsLine(last, mask)) {
        const uint64_t taken =
            count < kMaxDemoRunCount - last->count ? count : kMaxDemoRunCount - last->count;
        last->count += static_cast<uint32_t>(taken);
        count -= taken;
    }
    while (count > 0) {
        if (last && !finished(*last)) return count;
        const uint32_t taken = count < kMaxDemoRunCount ? static_cast<uint32_t>(count) : kMaxDemoRunCount;
        last = DemoRun{mask, taken};
        count -= taken;
    }
    return 0;
}

// Adds key reads one at a time, or a run at once; the demo's last run is the line being added to.
class KeyMaskRuns {
  public:
    void Add(uint8_t mask) { AddRun(mask, 1); }

    // Adds `count` reads of `mask` at once, as that many calls of Add would.
    void AddRun(uint8_t mask, uint64_t count) {
        if (count == 0) return;
        std::vector<DemoRun>& runs = demo_.runs;
        std::optional<DemoRun> last;
        if (!runs.empty()) {
            last = runs.back();
            runs.pop_back();
        }
        JoinReads(last, mask, count, [&](const DemoRun& line) {
            runs.push_back(line);
            return true;
        });
        runs.push_back(*last);
        reads_ += count;
    }

    const Demo& Runs() const { return demo_; }
    uint64_t Reads() const { return reads_; }

  private:
    Demo demo_;
    uint64_t reads_ = 0;
};

}  // namespace krast
