// The browser host: ticks, keys and sounds come from the page's script, and every wait yields to the browser.
#include "web/web_host.h"

#include <emscripten/emscripten.h>

#include "screen/back_buffer.h"
#include "shell/demo_notes.h"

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

// A seek's quick part has reached its read: its last picture is shown, and the demo is watched on.
EM_JS(void, JsSeekReached, (const void* pixels), { Module.krastPage.seekReached(pixels); });

// A seek forward goes on quickly from where the demo is, in the same game, up to its read.
EM_JS(void, JsSkipStarted, (), { Module.krastPage.skipStarted(); });

// The demo watched waits at its end, paused.
EM_JS(void, JsReachedEnd, (), { Module.krastPage.demoReachedEnd(); });

// The player's keys have taken over a watched demo at this very read.
EM_JS(void, JsTookOver, (), { Module.krastPage.tookOver(); });

EM_JS(int, JsKeyMask, (), { return Module.krastPage.keyMask(); });

// The ticks begun while the page rested (0: it did not), or -1 when the page asks the game to stop.
EM_ASYNC_JS(int, JsRest, (int mask, int mostTicks), { return await Module.krastPage.rest(mask, mostTicks); });

// The page keeps the session at the start of each rest: a rest lasts as long as the session may go unkept.
EM_JS(int, JsLongestRest, (), { return Module.krastPage.longestRest(); });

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

std::optional<DemoPlan> PlanOf(std::shared_ptr<const Demo> demo, WebDemo kind, uint64_t quickReads) {
    if (!demo) return std::nullopt;
    if (kind == WebDemo::Continued) return DemoPlan{std::move(demo), UINT64_MAX, AfterDemo::HandOver};
    // Handed over, so that the player may take over at any read, also at the demo's end (Theatre).
    return DemoPlan{std::move(demo), quickReads, AfterDemo::HandOver};
}

}  // namespace

uint8_t WatchPace::ReadKeys(bool polling) {
    if (timeline_ && timeline_->Paused()) {
        StopIf(JsWaitKeysOrTick());
        StopIf(JsStopRequested(1));  // the page's stop before the next key read, also while paused
    } else if (polling && !JsFrameMayRunOn(nullptr)) {
        StopIf(JsWaitFrame());
    }
    return page_.ReadKeys(false);
}

// A watched read, paced by the theatre. A seek forward replays quickly on from here; a seek back ends the
// game, and the page's run starts it again up to the seek's read.
uint8_t WebHost::PaceWatched(bool polling) {
    if (!replay_.DemoLeft() && !endSaid_) {
        endSaid_ = true;
        theatre_->Timeline().ReachEnd();  // before the page looks
        JsReachedEnd();
    }
    const std::optional<uint8_t> mask = theatre_->PaceRead(replay_, pace_, polling);
    if (mask) return *mask;
    if (theatre_->SeekNeedsNewGame(replay_)) throw GameStopped{};
    JsSkipStarted();
    return 0;  // this read is the demo's, and so are the next ones up to the read sought
}

WebHost::WebHost(std::shared_ptr<const Demo> demo, WebDemo kind, Theatre* theatre, uint64_t quickReads,
                 std::string demoName)
    : theatre_(kind == WebDemo::Watched && demo ? theatre : nullptr),
      pace_(page_, theatre_ ? &theatre_->Timeline() : nullptr),
      notes_{WrittenByNote("page")},
      replay_(page_, PlanOf(std::move(demo), kind, quickReads),
              ReplayHooks{
                  .beforeCall = [](bool atKeyRead) { StopIf(JsStopRequested(atKeyRead ? 1 : 0)); },
                  .whileReplaying =
                      [this] {
                          // A seek asked for during a seek's quick part: on to the new one at once.
                          if (theatre_ && theatre_->Timeline().SeekTarget()) throw GameStopped{};
                          LetThePageRun();
                      },
                  // The replay has run out: its last picture is shown and the page's keys are read from now
                  // on; or a seek has come to its read, and the demo is watched on from there.
                  .showReplayEnd =
                      [this, kind](const BackBuffer* lastFrame) {
                          const void* pixels = lastFrame ? lastFrame->Pixels().data() : nullptr;
                          if (kind == WebDemo::Continued) {
                              notes_.push_back(GoesOnFromNote("the session", recorder_.Reads()));
                              JsHandOver(pixels);
                          } else {
                              JsSeekReached(pixels);
                          }
                      },
                  .frameStride = nullptr,
                  .frameRepeat = nullptr,
                  .paceWatchedRead = theatre_ ? std::function<uint8_t(bool)>(
                                                    [this](bool polling) { return PaceWatched(polling); })
                                              : nullptr,
                  .keyRead =
                      [this](uint8_t mask, KeySource source) {
                          recorder_.Add(mask);
                          if (theatre_ && source != KeySource::Live) theatre_->Read(replay_);
                          // The page's own keys read inside a game: from now on this run is the one to
                          // continue. After a demo watched, once a key is pressed: a demo only watched
                          // (and taken over) never replaces the player's game. A game of the page's own
                          // keys is the session from its first read, though the player stands still.
                          if (source == KeySource::Live && replay_.PlayerInGame() &&
                              (!theatre_ || mask != 0 || sessionStarted_))
                              sessionStarted_ = true;
                      },
                  .handedOver =
                      [this, kind, demoName = std::move(demoName)] {
                          if (kind != WebDemo::Watched) return;
                          notes_.push_back(GoesOnFromNote(demoName, recorder_.Reads()));
                          if (theatre_) theatre_->Stop();
                          JsTookOver();
                      },
              }) {}

void WebPage::WaitFrame(const BackBuffer& frame) {
    if (JsFrameMayRunOn(frame.Pixels().data())) return;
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

uint32_t WebPage::RestUntilKeysChange(uint8_t mask, uint32_t mostTicks) {
    const int began = JsRest(mask, static_cast<int>(mostTicks));
    if (began < 0) throw GameStopped{};
    return static_cast<uint32_t>(began);
}

uint32_t WebPage::LongestRest() {
    return static_cast<uint32_t>(JsLongestRest());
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
