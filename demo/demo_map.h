// Where a demo's game time and floors are, read by read: found by one quick replay of it out of sight, for
// the timeline's clock, its floor marks and its jumps by time and by floor.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "demo/demo_file.h"

namespace krast {

// The game time of `ticks` ticks of 55 ms as a clock shows it: "m:ss", "h:mm:ss" from an hour on.
std::string GameClock(uint64_t ticks);

// Where a floor begins: its first read (the reads before its first picture) and until which read it lasts.
struct FloorMark {
    uint64_t read = 0, endRead = 0;
    int16_t floorNo = 0;
    uint32_t game = 0;       // from 1
    bool gameStart = false;  // the first floor of its game
};

// Longer demos are not looked at first (the timeline then counts reads).
constexpr uint64_t kMostMappedReads = 2'000'000;

class DemoMap {
  public:
    // The map of `demo`, or none when it is longer than kMostMappedReads.
    static std::shared_ptr<const DemoMap> Of(std::shared_ptr<const Demo> demo);
    // From what a replay noted: the reads at which the ticks counted so far change, and the floors.
    struct TickStep {
        uint64_t read = 0, ticks = 0;
    };
    DemoMap(uint64_t reads, uint64_t ticks, std::vector<TickStep> steps, std::vector<FloorMark> floors)
        : reads_(reads), ticks_(ticks), steps_(std::move(steps)), floors_(std::move(floors)) {}

    uint64_t Reads() const { return reads_; }
    uint64_t Ticks() const { return ticks_; }
    // The ticks before read `read` (from 0) is made; at the demo's end, all of them.
    uint64_t TicksAt(uint64_t read) const;
    // The first read made at least `ticks` ticks in (the demo's end past its last tick).
    uint64_t ReadAtTicks(uint64_t ticks) const;
    // The read `ticks` ticks of game time on (or back, negative) from read `read`.
    uint64_t Jump(uint64_t read, int64_t ticks) const;

    const std::vector<FloorMark>& Floors() const { return floors_; }
    // The floor played at read `read`, or none (the title, between games).
    const FloorMark* FloorAt(uint64_t read) const;
    // Where the floor before `read` begins: the start of the one under way, or of the one before it when
    // `read` is less than `graceTicks` of game time past that start. None before the first floor.
    std::optional<uint64_t> PreviousFloor(uint64_t read, uint64_t graceTicks = 0) const;
    // Where the next floor after `read` begins, if one does.
    std::optional<uint64_t> NextFloor(uint64_t read) const;

  private:
    uint64_t reads_, ticks_;
    std::vector<TickStep> steps_;  // by read; the first at read 0
    std::vector<FloorMark> floors_;
};

}  // namespace krast
