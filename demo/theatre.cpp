// The rules of watching a demo, once for every host.
#include "demo/theatre.h"

#include <algorithm>
#include <utility>

namespace krast {

namespace {

// Carries out the commands of someone watching a demo and plans the games that replay it. Watch
// starts the timeline and gives the first plan; Command then acts on the timeline, and PaceRead
// sees the effect at the game's next key read. A seek makes PaceRead return nothing;
// SeekNeedsNewGame takes it and either skips ahead in the running game or keeps the target, from
// which AfterStop plans a new game. HandOver ends the watching and returns the part watched.
constexpr std::array<TimelineCommandRule, 14> kRules{{
    {TimelineCommand::PauseResume,
     "pauseResume",
     {"Space"},
     "Space",
     "pause, go on (at the end: watch again)",
     "一時停止・再生 (最後では最初から)"},
    {TimelineCommand::BackJump, "backJump", {"Left"}, "←", "five seconds back", "5秒戻る"},
    {TimelineCommand::ForwardJump, "forwardJump", {"Right"}, "→", "five seconds on", "5秒進む"},
    {TimelineCommand::BackMinute, "backMinute", {"Down"}, "↓", "a minute back", "1分戻る"},
    {TimelineCommand::ForwardMinute, "forwardMinute", {"Up"}, "↑", "a minute on", "1分進む"},
    {TimelineCommand::ToStart, "toStart", {"Home"}, "Home", "to the start", "最初へ"},
    {TimelineCommand::ToEnd, "toEnd", {"End"}, "End", "to the end", "最後へ"},
    {TimelineCommand::PreviousFloor,
     "previousFloor",
     {"PageUp"},
     "PgUp",
     "to this floor's start, the floor before",
     "この階の最初・前の階へ"},
    {TimelineCommand::NextFloor, "nextFloor", {"PageDown"}, "PgDn", "to the next floor", "次の階へ"},
    {TimelineCommand::StepBack, "stepBack", {","}, ",", "one read back (paused)", "1回分戻す (一時停止中)"},
    {TimelineCommand::StepForward,
     "stepForward",
     {"."},
     ".",
     "one read on (paused)",
     "1回分進める (一時停止中)"},
    {TimelineCommand::Slower, "slower", {"-", "Keypad -"}, "-", "slower", "遅く"},
    {TimelineCommand::Faster, "faster", {"=", "+", "Keypad +"}, "+", "faster", "速く"},
    {TimelineCommand::TakeOver, "takeOver", {"T"}, "T", "take over: play on from here", "ここから自分で操作"},
}};

}  // namespace

const std::array<TimelineCommandRule, 14>& TimelineCommandRules() {
    return kRules;
}

std::optional<TimelineCommand> TimelineCommandOfKey(std::string_view keyName) {
    // Turned away before the search, so an empty entry among a rule's keys could not match it.
    if (keyName.empty()) return std::nullopt;
    for (const TimelineCommandRule& rule : kRules) {
        if (std::find(rule.keys.begin(), rule.keys.end(), keyName) != rule.keys.end()) return rule.command;
    }
    return std::nullopt;
}

// The end alone is not enough for AtEnd: once the pause is lifted the state is Playing, even if
// the position has not moved yet.
WatchState Theatre::State() const {
    if (!timeline_.Active()) return WatchState::None;
    if (timeline_.AtEnd() && timeline_.Paused()) return WatchState::AtEnd;  // left by "watch again"
    return timeline_.Paused() ? WatchState::Paused : WatchState::Playing;
}

bool Theatre::Command(TimelineCommand command) {
    if (State() == WatchState::None) {
        // Watch starts the timeline before it clears expected_ under this lock. A command that
        // finds expected_ false therefore asks for the state again: if Watch got there first, the
        // demo is active by now and the command is carried out, not lost.
        std::lock_guard lock(expectedMutex_);
        if (expected_) {
            keptForIt_.push_back(command);
            return true;
        }
        if (State() == WatchState::None) return false;  // else it began meanwhile
    }
    return Carry(command);
}

void Theatre::Expect() {
    std::lock_guard lock(expectedMutex_);
    expected_ = true;
}

void Theatre::Unexpect() {
    std::lock_guard lock(expectedMutex_);
    expected_ = false;
    // Dropped, so that commands meant for a demo that never began are not carried out on the next
    // one.
    keptForIt_.clear();
}

// Each command in each state: which are carried out and how.
bool Theatre::Carry(TimelineCommand command) {
    // Read once, so the whole command is judged by one state. The result tells whether the command
    // applies, not whether something moved: a jump forward at the end returns true and does
    // nothing, while a step during play returns false.
    const WatchState state = State();
    if (state == WatchState::None) return false;
    const bool paused = state != WatchState::Playing;
    switch (command) {
        case TimelineCommand::PauseResume:
            if (state == WatchState::AtEnd) timeline_.SeekTo(0);  // watched again, playing
            // AtEnd implies paused, so the toggle after the seek to 0 sets the demo playing.
            timeline_.TogglePause();
            return true;
        case TimelineCommand::BackJump:
            // Cast before the minus: negating an unsigned count would wrap round to a huge number.
            SeekByTicks(-static_cast<int64_t>(kJumpTicks));
            return true;
        case TimelineCommand::ForwardJump:
            if (state != WatchState::AtEnd) SeekByTicks(static_cast<int64_t>(kJumpTicks));
            return true;
        case TimelineCommand::BackMinute:
            SeekByTicks(-static_cast<int64_t>(kMinuteTicks));
            return true;
        case TimelineCommand::ForwardMinute:
            if (state != WatchState::AtEnd) SeekByTicks(static_cast<int64_t>(kMinuteTicks));
            return true;
        case TimelineCommand::PreviousFloor:
            SeekToFloor(false);
            return true;
        case TimelineCommand::NextFloor:
            if (state != WatchState::AtEnd) SeekToFloor(true);
            return true;
        case TimelineCommand::ToStart:
            timeline_.SeekTo(0);
            return true;
        case TimelineCommand::ToEnd:
            if (state != WatchState::AtEnd) timeline_.SeekTo(timeline_.Length());
            return true;
        case TimelineCommand::StepBack:
            // Allowed at the end too, which counts as paused here; a step forward is not, as no
            // read is left there.
            if (paused) timeline_.SeekBy(-1);
            return paused;
        case TimelineCommand::StepForward:
            if (state == WatchState::Paused) timeline_.StepOne();
            return state == WatchState::Paused;
        case TimelineCommand::Slower:
            timeline_.Slower();
            return true;
        case TimelineCommand::Faster:
            timeline_.Faster();
            return true;
        case TimelineCommand::TakeOver:
            timeline_.TakeOver();
            return true;
    }
    return false;
}

// Hands out a shared pointer, so a caller's map stays alive when Watch puts another in its place.
std::shared_ptr<const DemoMap> Theatre::Map() const {
    std::lock_guard lock(mapMutex_);
    return map_;
}

// From the seek under way, else from the position, as DemoTimeline::SeekBy goes.
void Theatre::SeekByTicks(int64_t ticks) {
    const std::shared_ptr<const DemoMap> map = Map();
    if (!map) {
        // Without a map ticks cannot be turned into reads, so the same number is used as a count
        // of reads.
        timeline_.SeekBy(ticks);
        return;
    }
    // Starting from the target lets quick jumps add up: at read 1000 with a seek to 900 under way,
    // the next jump back starts from 900.
    timeline_.SeekTo(map->Jump(timeline_.SeekTarget().value_or(timeline_.Position()), ticks));
}

void Theatre::SeekToFloor(bool next) {
    const std::shared_ptr<const DemoMap> map = Map();
    if (!map) return;
    const uint64_t from = timeline_.SeekTarget().value_or(timeline_.Position());
    if (const std::optional<uint64_t> target =
            next ? map->NextFloor(from) : map->PreviousFloor(from, kFloorGraceTicks))
        timeline_.SeekTo(*target);
}

uint64_t Theatre::RewindStart(uint64_t reads) {
    // Taking off no more than there is keeps the unsigned result from wrapping; a short game
    // starts again at 0.
    return reads - std::min(reads, kRewindReads);
}

DemoPlan Theatre::Watch(std::shared_ptr<const Demo> demo, uint64_t from, bool paused) {
    const uint64_t reads = DemoReads(*demo);
    from = std::min(from, reads);  // at its end: waits there
    // Ended before the new demo is looked at, so commands given meanwhile find no active demo and
    // are kept, not carried out on the old one.
    timeline_.End();
    if (demo != mappedDemo_) {
        Expect();  // the commands given while the demo is looked at are kept for it
        // Built before the lock is taken, so callers of Map wait just for the pointer to change
        // hands. The same demo object watched again keeps its map.
        std::shared_ptr<const DemoMap> map = DemoMap::Of(demo);
        mappedDemo_ = demo;
        std::lock_guard lock(mapMutex_);
        map_ = std::move(map);
    }
    demo_ = std::move(demo);
    seekBack_.reset();
    timeline_.Start(reads, from, paused);
    nextShown_ = {};
    framesSkipped_ = 0;
    std::vector<TimelineCommand> kept;
    {
        std::lock_guard lock(expectedMutex_);
        expected_ = false;
        kept.swap(keptForIt_);
    }
    // Has to follow Start, as Carry refuses commands without an active demo. The plan below still
    // begins at `from`, whatever these commands ask for.
    for (const TimelineCommand command : kept) Carry(command);
    return DemoPlan{demo_, from, AfterDemo::HandOver};
}

std::optional<DemoPlan> Theatre::AfterStop() {
    if (!demo_) return std::nullopt;
    // A seek asked for while the game was stopping is carried out as one that stopped it.
    if (!seekBack_) seekBack_ = timeline_.TakeSeek();
    if (!seekBack_) return std::nullopt;
    // Emptied as it is read, so a later stop without a new seek gives no plan.
    const uint64_t target = *std::exchange(seekBack_, std::nullopt);
    timeline_.Start(DemoReads(*demo_), target);  // paused still when it was
    nextShown_ = {};
    framesSkipped_ = 0;
    return DemoPlan{demo_, target, AfterDemo::HandOver};
}

// The map and mappedDemo_ are kept, so watching the same demo again needs no new map.
void Theatre::Stop() {
    timeline_.End();
    demo_.reset();
    seekBack_.reset();
}

unsigned Theatre::FrameStride() const {
    const unsigned stride = PaceOf(timeline_.Speed()).stride;
    return fastForward_ ? std::max(stride, kFastForwardFrames) : stride;
}

unsigned Theatre::FrameRepeat() const {
    // Fast forward drops the repeats, or a slow speed would still hold up its frames.
    return fastForward_ ? 1u : PaceOf(timeline_.Speed()).repeat;
}

bool Theatre::FramesUnseen() {
    if (timeline_.Speed() != ReplaySpeed::Fastest || fastForward_ || timeline_.Paused()) return false;
    // Decided once per frame and kept for FrameShown. Were the clock read twice, a frame announced
    // as unseen could fall due in between and be shown without its tiles.
    if (!decided_) {
        due_ = now_() >= nextShown_;
        decided_ = true;
    }
    return !due_;
}

bool Theatre::FrameShown() {
    if (timeline_.Speed() == ReplaySpeed::Fastest && !fastForward_) {
        // As fast as the machine goes: a frame now and then, by the clock, not by the ticks.
        const bool due = std::exchange(decided_, false) ? due_ : now_() >= nextShown_;
        if (!due && !timeline_.Paused()) return false;
        nextShown_ = now_() + kFastestFrameEvery;
        return true;
    }
    const unsigned stride = FrameStride();
    // With a stride of 4 the 4th, 8th and 12th frames are shown; a stride of 1 shows all without
    // counting.
    return stride <= 1 || ++framesSkipped_ % stride == 0;
}

std::optional<uint8_t> Theatre::PaceRead(ReplayHost& host, Platform& live, bool polling) {
    const bool atEnd = !host.DemoLeft();
    if (atEnd) timeline_.ReachEnd();
    bool waited = false;
    for (;;) {
        // Asked again in each round, so a seek or take-over given during a pause ends the wait.
        if (timeline_.SeekTarget()) return std::nullopt;
        if (timeline_.TakeTakeOver()) {
            host.EndDemoHere();
            return live.ReadKeys(polling);
        }
        // TakeStep is reached just when paused, so a step is not used up during play; each step
        // lets one read through.
        if (!atEnd && (!timeline_.Paused() || timeline_.TakeStep())) {
            // The fastest speed never waits for a tick, not even where the game polls.
            const bool fastest = timeline_.Speed() == ReplaySpeed::Fastest && !fastForward_;
            return live.ReadKeys(polling && !fastest);
        }
        if (!waited) host.ShowLatestFrame();  // the picture of the read it waits at
        waited = true;
        live.ReadKeys(true);  // paused, or at the end: until a key or the next tick
    }
}

bool Theatre::SeekNeedsNewGame(ReplayHost& host) {
    const std::optional<uint64_t> target = timeline_.TakeSeek();
    // At read 500 a seek to 800 is skipped to within this game, while one to 300 makes SkipTo
    // return false and is kept for AfterStop.
    if (!target || host.SkipTo(*target)) return false;
    seekBack_ = *target;
    return true;
}

Theatre::HandedOver Theatre::HandOver(uint64_t reads) {
    HandedOver handedOver;
    if (demo_) {
        handedOver.watched = std::make_shared<const Demo>(DemoPrefix(*demo_, reads));
        handedOver.beforeEnd = reads < DemoReads(*demo_);
    }
    // Comes last, because it lets go of demo_, from which the watched part is copied above.
    Stop();
    return handedOver;
}

}  // namespace krast
