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

}  // namespace

WebHost::WebHost(std::optional<Demo> demo) {
    if (demo) demo_.emplace(std::move(*demo));
}

void WebHost::WaitFrame(const BackBuffer& frame) {
    StopIf(JsStopRequested(0));
    if (JsFrameMayRunOn(frame.pixels.data())) return;
    StopIf(JsWaitFrame());
}

uint8_t WebHost::NextMask(bool polling) {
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
    return mask;
}

void WebHost::LoadSound(const char* fileName) {
    JsLoadSound(fileName);
}

void WebHost::PlaySound(int32_t slot, SoundMode mode) {
    StopIf(JsStopRequested(0));
    bool heard = JsPlaySound(slot, static_cast<int>(mode));
    if (heard && mode == SoundMode::ToEnd) StopIf(JsWaitSoundEnd());
}

void WebHost::StopSound() {
    JsStopSound();
}

}  // namespace krast
