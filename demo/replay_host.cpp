// Watching a demo, replaying a session and handing the keyboard over: one layer for every host.
#include "demo/replay_host.h"

#include <algorithm>
#include <utility>

#include "game/game_state.h"

namespace krast {

// Feeds the game its key masks from a demo first and from the live host afterwards, moving through
// the parts Replay, Watch and Live. ReadKeys drives the changes: LeaveReplay ends the quick part
// and HandOver ends the demo, while SkipTo can turn Watch back into Replay. The other calls look
// at the current part to decide whether they reach the host. A GameStopped caught from the host is
// kept in stopping_ and thrown again at the next key read.
ReplayHost::ReplayHost(Platform& live, std::optional<DemoPlan> plan, ReplayHooks hooks)
    : live_(live), hooks_(std::move(hooks)) {
    if (!plan || !plan->demo) return;
    demo_ = std::move(plan->demo);
    afterEnd_ = plan->afterEnd;
    // The plan can only shorten the demo: 10 reads with a length of 4 leave 4, and 6 quick reads
    // are then cut to 4 as well.
    demoReads_ = std::min(DemoReads(*demo_), plan->length);
    quickEnd_ = std::min(plan->quickReads, demoReads_);
    part_ = plan->quickReads > 0 ? Part::Replay : Part::Watch;
}

bool ReplayHost::PlayerInGame() const {
    return state_ && state_->floorNo > 0;
}

void ReplayHost::EndDemoHere() {
    if (part_ == Part::Live) return;
    // The next read then finds the demo used up and follows afterEnd_. quickEnd_ is lowered too,
    // so that a quick part stops here and never reads past the end.
    demoReads_ = demoUsed_;
    quickEnd_ = std::min(quickEnd_, demoUsed_);
}

bool ReplayHost::SkipTo(uint64_t read) {
    if (part_ == Part::Live || read <= demoUsed_ || demoUsed_ >= demoReads_) return false;
    if (part_ == Part::Watch) {
        // As at the end of a replay from the start: one sound at a time, and only a loop survives.
        UnlessStopping([&] { live_.StopSound(); });
        part_ = Part::Replay;
    }
    quickEnd_ = std::min(read, demoReads_);
    return true;
}

bool ReplayHost::ResumeAt(const Resume& resume) {
    if (!demo_ || reads_ > 0 || resume.reads > demoReads_) return false;
    reads_ = demoUsed_ = resume.reads;
    cursor_ = resume.cursor;
    repeatingSlot_ = resume.repeatingSlot;
    lastFrame_ = resume.shown;
    // Its picture and sound are shown and heard as a quick part's end, even one that ends there at once.
    part_ = Part::Replay;
    quickEnd_ = std::max(quickEnd_, resume.reads);
    return true;
}

void ReplayHost::ShowLatestFrame() {
    if (part_ != Part::Watch || !unshown_) return;
    const BackBuffer& frame = *std::exchange(unshown_, nullptr);
    UnlessStopping([&] { live_.WaitFrame(frame); });
}

template <typename Call>
void ReplayHost::UnlessStopping(Call call) {
    if (stopping_) return;
    try {
        call();
    } catch (const GameStopped&) {
        stopping_ = true;
    }
}

uint8_t ReplayHost::NextOfDemo() {
    ++demoUsed_;
    return *cursor_.Next(*demo_);  // called only while demoUsed_ < demoReads_
}

uint8_t ReplayHost::Hand(uint8_t mask, KeySource source) {
    ++reads_;
    if (hooks_.keyRead) hooks_.keyRead(mask, source);
    return mask;
}

// The quick part is over: where it ended is shown, with the sound that was repeating.
void ReplayHost::LeaveReplay() {
    const bool demoLeft = demoUsed_ < demoReads_;
    if (!demoLeft && afterEnd_ == AfterDemo::EndGame) throw GameStopped{};
    // A demo watched at its own pace decides at its end (it may wait there); else the host's keys take over.
    part_ = demoLeft || hooks_.paceWatchedRead ? Part::Watch : Part::Live;
    if (repeatingSlot_) UnlessStopping([&] { live_.PlaySound(*repeatingSlot_, SoundMode::Loop); });
    UnlessStopping([&] {
        if (hooks_.showReplayEnd) {
            hooks_.showReplayEnd(lastFrame_);
        } else if (lastFrame_) {
            live_.WaitFrame(*lastFrame_);
        }
    });
    lastFrame_ = nullptr;
    if (part_ == Part::Live) HandOver();
}

void ReplayHost::HandOver() {
    part_ = Part::Live;
    demo_.reset();
    if (hooks_.handedOver && !stopping_) hooks_.handedOver();
}

void ReplayHost::WaitFrame(const BackBuffer& frame) {
    if (hooks_.beforeCall) hooks_.beforeCall(false);
    if (part_ == Part::Replay) {
        lastFrame_ = &frame;
        if (hooks_.whileReplaying) UnlessStopping([this] { hooks_.whileReplaying(); });
        return;
    }
    if (part_ == Part::Live) {
        UnlessStopping([&] { rest_.WaitFrame(live_, frame); });
        return;
    }
    const unsigned stride = FrameStride();
    const bool shown =
        hooks_.frameShown ? hooks_.frameShown() : stride <= 1 || ++framesSkipped_ % stride == 0;
    unshown_ = shown ? nullptr : &frame;
    if (!shown) return;
    const unsigned waits = FrameRepeat();
    for (unsigned wait = 0; wait < waits; ++wait) UnlessStopping([&] { live_.WaitFrame(frame); });
}

uint8_t ReplayHost::ReadKeys(bool polling) {
    if (stopping_) throw GameStopped{};
    if (hooks_.beforeCall) hooks_.beforeCall(true);
    if (part_ == Part::Replay) {
        // Not wrapped in UnlessStopping as in WaitFrame: this is already a key read, so the game
        // may stop right here.
        if (hooks_.whileReplaying) hooks_.whileReplaying();
        if (demoUsed_ < quickEnd_) return Hand(NextOfDemo(), KeySource::Replayed);
        LeaveReplay();
        if (stopping_) throw GameStopped{};
    }
    if (part_ == Part::Watch) {
        // Read before the demo is tested, because the hook may call EndDemoHere. The test below
        // then fails and this live mask goes to the game.
        const uint8_t live =
            hooks_.paceWatchedRead ? hooks_.paceWatchedRead(polling) : live_.ReadKeys(polling);
        if (demoUsed_ < demoReads_) return Hand(NextOfDemo(), KeySource::Watched);
        if (afterEnd_ == AfterDemo::EndGame) throw GameStopped{};
        HandOver();  // the player takes over at this very read
        return Hand(live, KeySource::Live);
    }
    return Hand(rest_.ReadKeys(live_, polling), KeySource::Live);
}

void ReplayHost::LoadSound(const char* fileName) {
    UnlessStopping([&] { live_.LoadSound(fileName); });
}

void ReplayHost::PlaySound(int32_t slot, SoundMode mode) {
    if (hooks_.beforeCall) hooks_.beforeCall(false);
    // One sound at a time: another one ends the repeating one.
    repeatingSlot_ = mode == SoundMode::Loop ? std::optional<int32_t>(slot) : std::nullopt;
    // The slot is noted above even in the quick part, since LeaveReplay needs it to restart the
    // loop.
    if (part_ == Part::Replay) return;
    rest_.Moved();
    // A sound played to its end would hold up a demo that is skipping frames.
    if (mode == SoundMode::ToEnd && part_ == Part::Watch && FrameStride() > 1) mode = SoundMode::Background;
    UnlessStopping([&] { live_.PlaySound(slot, mode); });
}

void ReplayHost::StopSound() {
    if (hooks_.beforeCall) hooks_.beforeCall(false);
    repeatingSlot_.reset();
    if (part_ == Part::Replay) return;
    rest_.Moved();
    UnlessStopping([&] { live_.StopSound(); });
}

}  // namespace krast
