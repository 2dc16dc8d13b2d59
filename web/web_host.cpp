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

namespace {

std::optional<DemoPlan> PlanOf(std::optional<Demo> demo, WebDemo kind) {
    if (!demo) return std::nullopt;
    auto shared = std::make_shared<const Demo>(std::move(*demo));
    if (kind == WebDemo::Continued) return DemoPlan{std::move(shared), UINT64_MAX, AfterDemo::HandOver};
    return DemoPlan{std::move(shared), 0, AfterDemo::EndGame};
}

}  // namespace

WebHost::WebHost(std::optional<Demo> demo, WebDemo kind)
    : replay_(
          page_, PlanOf(std::move(demo), kind),
          ReplayHooks{
              .beforeCall = [](bool atKeyRead) { StopIf(JsStopRequested(atKeyRead ? 1 : 0)); },
              .whileReplaying = [this] { LetThePageRun(); },
              // The replay has run out: its last picture is shown and the page's keys are read from now on.
              .showReplayEnd =
                  [](const BackBuffer* lastFrame) {
                      JsHandOver(lastFrame ? lastFrame->pixels.data() : nullptr);
                  },
              .frameStride = nullptr,
              // A demo may poll for a long time without a tick; the page must still get its turn.
              .paceWatchedRead = [](bool polling) -> uint8_t {
                  if (polling && !JsFrameMayRunOn(nullptr)) StopIf(JsWaitFrame());
                  return 0;
              },
              .keyRead =
                  [this](uint8_t mask, KeySource source) {
                      recorder_.Add(mask);
                      // The page's own keys read inside a game: from now on this run is the one to continue.
                      if (source == KeySource::Live && replay_.PlayerInGame()) sessionStarted_ = true;
                  },
              .handedOver = nullptr,
          }) {}

void WebPage::WaitFrame(const BackBuffer& frame) {
    if (JsFrameMayRunOn(frame.pixels.data())) return;
    StopIf(JsWaitFrame());
}

uint8_t WebPage::ReadKeys(bool polling) {
    uint8_t mask = static_cast<uint8_t>(JsKeyMask());
    // A polling loop must not spin: the keys can only change while the browser runs.
    if (polling && mask == lastMask_) {
        StopIf(JsWaitKeysOrTick());
        mask = static_cast<uint8_t>(JsKeyMask());
    }
    lastMask_ = mask;
    return mask;
}

void WebPage::LoadSound(const char* fileName) {
    JsLoadSound(fileName);
}

void WebPage::PlaySound(int32_t slot, SoundMode mode) {
    bool heard = JsPlaySound(slot, static_cast<int>(mode));
    if (heard && mode == SoundMode::ToEnd) StopIf(JsWaitSoundEnd());
}

void WebPage::StopSound() {
    JsStopSound();
}

}  // namespace krast
