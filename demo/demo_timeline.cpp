// The controls of a demo being watched.
#include "demo/demo_timeline.h"

#include <algorithm>

namespace krast {

// Turns a player's commands into atomic values that the game thread later collects. Seeks, steps
// and a takeover wait as requests until a Take call clears or counts them down, while pause and
// speed are plain state changed at once. Commands check that a demo is active first.
FramePace PaceOf(ReplaySpeed speed) {
    switch (speed) {
        case ReplaySpeed::Half:
            return {1, 2};
        case ReplaySpeed::Normal:
            return {1, 1};
        case ReplaySpeed::Twice:
            return {2, 1};
        case ReplaySpeed::FourTimes:
            return {4, 1};
        case ReplaySpeed::EightTimes:
            return {8, 1};
        case ReplaySpeed::Fastest:
            return {64, 1};
    }
    return {};
}

void DemoTimeline::Start(uint64_t length, uint64_t position, bool paused) {
    seek_ = kNoSeek;
    // Only ever sets the pause: a demo already paused stays paused when started again after a
    // seek.
    if (paused) paused_ = true;
    atEnd_ = false;
    length_ = length;
    position_ = position;
    active_ = true;
}

void DemoTimeline::End() {
    active_ = false;
    seek_ = kNoSeek;
    paused_ = false;
    atEnd_ = false;
    steps_ = 0;
    takeOver_ = false;
}

std::optional<uint64_t> DemoTimeline::SeekTarget() const {
    const uint64_t target = seek_.load();
    return target == kNoSeek ? std::nullopt : std::optional<uint64_t>(target);
}

void DemoTimeline::SeekTo(uint64_t read) {
    if (!Active()) return;
    const uint64_t length = Length();
    // With a length of 100, a request for 250 becomes 99; an empty demo gives 0. The result can
    // never equal kNoSeek.
    seek_ = std::min(read, length > 0 ? length - 1 : 0);
}

void DemoTimeline::SeekBy(int64_t reads) {
    if (!Active()) return;
    const uint64_t from = SeekTarget().value_or(Position());
    // Adding one before negating keeps INT64_MIN from overflowing: -91 becomes 90, then 91.
    const uint64_t back = reads < 0 ? static_cast<uint64_t>(-(reads + 1)) + 1 : 0;
    SeekTo(reads < 0 ? from - std::min(from, back) : from + static_cast<uint64_t>(reads));
}

void DemoTimeline::TogglePause() {
    if (Active()) paused_ = !paused_.load();
}

void DemoTimeline::StepOne() {
    if (Active() && Paused()) ++steps_;
}

bool DemoTimeline::TakeStep() {
    uint32_t steps = steps_.load();
    // A failed exchange reloads steps, so a concurrent StepOne is not lost and the count never
    // drops below zero.
    while (steps > 0 && !steps_.compare_exchange_weak(steps, steps - 1)) {
    }
    return steps > 0;
}

void DemoTimeline::Faster() {
    const ReplaySpeed speed = Speed();
    if (Active() && speed != ReplaySpeed::Fastest)
        speed_ = static_cast<ReplaySpeed>(static_cast<int>(speed) + 1);
}

void DemoTimeline::Slower() {
    const ReplaySpeed speed = Speed();
    if (Active() && speed != ReplaySpeed::Half)
        speed_ = static_cast<ReplaySpeed>(static_cast<int>(speed) - 1);
}

void DemoTimeline::TakeOver() {
    if (Active()) takeOver_ = true;
}

std::optional<uint64_t> DemoTimeline::TakeSeek() {
    // Reading and clearing in one exchange hands each target out once.
    const uint64_t target = seek_.exchange(kNoSeek);
    return target == kNoSeek ? std::nullopt : std::optional<uint64_t>(target);
}

}  // namespace krast
