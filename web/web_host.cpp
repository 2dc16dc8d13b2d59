// The browser host: ticks, keys and sounds come from the page's script, and every wait yields to the browser.
#include "web/web_host.h"

#include <emscripten/emscripten.h>

#include "screen/back_buffer.h"

// The page's side lives in krast_page.js as Module.krastPage. The waits suspend the game (Asyncify)
// and resume it from the browser's event loop; each returns 1 when the page asks the game to stop.

EM_JS(int, JsStopRequested, (int atKeyRead), { return Module.krastPage.stopRequested(atKeyRead) ? 1 : 0; });

// 1 when the game may go on without yielding (a fast demo run within its time slice).
EM_JS(int, JsFrameMayRunOn, (const void* pixels), { return Module.krastPage.frameMayRunOn(pixels) ? 1 : 0; });

EM_ASYNC_JS(int, JsWaitFrame, (), { return (await Module.krastPage.waitFrame()) ? 1 : 0; });

// A replay's turn to let the page run: 1 when its time slice is over; the yield shows no picture.
EM_JS(int, JsReplaySliceOver, (), { return Module.krastPage.replaySliceOver() ? 1 : 0; });

EM_ASYNC_JS(int, JsYieldReplay, (), { return (await Module.krastPage.yieldReplay()) ? 1 : 0; });

// The replay has run out: its last picture is shown and the page's keys are read from now on.
EM_JS(void, JsHandOver, (const void* pixels), { Module.krastPage.handOver(pixels); });

EM_JS(int, JsKeyMask, (), { return Module.krastPage.keyMask(); });

EM_ASYNC_JS(int, JsWaitKeysOrTick, (), { return (await Module.krastPage.waitKeysOrTick()) ? 1 : 0; });

EM_JS(void, JsLoadSound, (const char* fileName), { Module.krastPage.loadSound(UTF8ToString(fileName)); });

// 1 when the sound is heard (sound on, the slot holds a decoded sound and audio is allowed to play).
EM_JS(int, JsPlaySound, (int slot, int mode), { return Module.krastPage.playSound(slot, mode) ? 1 : 0; });

EM_ASYNC_JS(int, JsWaitSoundEnd, (), { return (await Module.krastPage.waitSoundEnd()) ? 1 : 0; });

EM_JS(void, JsStopSound, (), { Module.krastPage.stopSound(); });

namespace krast {

namespace {

void StopIf(int stop) {
    if (stop) throw GameStopped{};
}

// The clock is looked at every so many calls of a replay only: a replay makes millions of them.
constexpr unsigned kCallsBetweenClockLooks = 256;

}  // namespace

// A replay never waits, but a long one must still let the page draw and take input now and then.
void WebHost::LetThePageRun() {
    if (++replayCalls_ % kCallsBetweenClockLooks == 0 && JsReplaySliceOver()) StopIf(JsYieldReplay());
}

WebHost::WebHost(std::optional<Demo> demo, WebDemo kind) : kind_(kind) {
    if (demo) demo_.emplace(std::move(*demo));
}

void WebHost::WaitFrame(const BackBuffer& frame) {
    StopIf(JsStopRequested(0));
    if (Replaying()) {
        lastFrame_ = &frame;
        LetThePageRun();
        return;
    }
    if (JsFrameMayRunOn(frame.pixels.data())) return;
    StopIf(JsWaitFrame());
}

// The keyboard takes over: the replay shows where it ended, as it would have looked and sounded.
void WebHost::HandOver() {
    demo_.reset();
    if (repeatingSlot_) JsPlaySound(*repeatingSlot_, static_cast<int>(SoundMode::Loop));
    JsHandOver(lastFrame_ ? lastFrame_->pixels.data() : nullptr);
}

uint8_t WebHost::NextMask(bool polling) {
    if (Replaying()) {
        if (auto mask = demo_->Next()) {
            if (polling) LetThePageRun();
            return *mask;
        }
        HandOver();  // the player takes over at this very read
    }
    if (demo_) {
        auto mask = demo_->Next();
        if (!mask) throw GameStopped{};
        // A demo may poll for a long time without a tick; the page must still get its turn.
        if (polling && !JsFrameMayRunOn(nullptr)) StopIf(JsWaitFrame());
        return *mask;
    }
    uint8_t mask = static_cast<uint8_t>(JsKeyMask());
    // A polling loop must not spin: the keys can only change while the browser runs.
    if (polling && mask == lastMask_) {
        StopIf(JsWaitKeysOrTick());
        mask = static_cast<uint8_t>(JsKeyMask());
    }
    return mask;
}

uint8_t WebHost::ReadKeys(bool polling) {
    StopIf(JsStopRequested(1));
    uint8_t mask = NextMask(polling);
    lastMask_ = mask;
    recorder_.Add(mask);
    // The page's own keys read inside a game: from now on this run is the one to continue.
    if (!demo_ && state_ && state_->floorNo > 0) sessionStarted_ = true;
    return mask;
}

void WebHost::LoadSound(const char* fileName) {
    JsLoadSound(fileName);
}

void WebHost::PlaySound(int32_t slot, SoundMode mode) {
    StopIf(JsStopRequested(0));
    if (Replaying()) {
        // One sound at a time: another one ends a repeating one.
        repeatingSlot_ = mode == SoundMode::Loop ? std::optional<int32_t>(slot) : std::nullopt;
        return;
    }
    bool heard = JsPlaySound(slot, static_cast<int>(mode));
    if (heard && mode == SoundMode::ToEnd) StopIf(JsWaitSoundEnd());
}

void WebHost::StopSound() {
    if (Replaying()) {
        repeatingSlot_.reset();
        return;
    }
    JsStopSound();
}

}  // namespace krast
