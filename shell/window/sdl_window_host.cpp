// The SDL2 window: opening it with its parts, the message loop on the window thread, the game on its own.
#include "shell/window/sdl_window_host.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "shell/data_files.h"
#include "shell/window/overlay/title_notes.h"
#include "shell/window/quit_signals.h"
#include "shell/window/x11_errors.h"
#include "speech/speech_words.h"

namespace krast {

namespace {

constexpr std::chrono::seconds kHelpKeyShownFor{10};

thread_local bool onGameThread = false;    // set on the game thread of Run
thread_local bool onWindowThread = false;  // set on the thread that opens the window and runs its loop

// Why no window opens, on one line: no display is named, or what SDL said about the one that is.
std::string NoDisplayReason(const std::string& sdlSays) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool hasX11 = x11 && *x11, hasWayland = wayland && *wayland;
    if (!hasX11 && !hasWayland) return "cannot open a window: neither DISPLAY nor WAYLAND_DISPLAY is set";
    return std::string("cannot open a window on display ") + (hasX11 ? x11 : wayland) + " (" + sdlSays + ")";
}

}  // namespace

std::unique_ptr<WindowHost> WindowHost::Open(std::string* error, const WindowStart& start) {
    std::unique_ptr<WindowHost> host(new WindowHost());  // the timing log's zero
    onWindowThread = true;
    // Crisp pixels whatever renderer is used; software rendering unless the user asks for another.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    // The software renderer's window surface without a GL context: half a second less to open.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    CatchX11Errors();  // before SDL, which puts back the handler it found when it quits
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        *error = NoDisplayReason(SDL_GetError());
        return nullptr;
    }
    // SDL falls back to a window nobody can see when there is no display; only take one on request.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
        *error = NoDisplayReason("SDL found no display, only its " + driver + " driver");
        return nullptr;
    }
    CatchQuitSignals();
    host->wake_.Register();
    SetQuitSignalWaker([raw = host.get()] { raw->wake_.Wake(); });
    const Settings& saved = start.settings;
    const bool savedSize = saved.windowWidth > 0 && saved.windowHeight > 0;
    const bool savedPlace = saved.windowX && saved.windowY;
    SDL_Rect usable{0, 0, kMinWindowWidth, kMinWindowHeight};
    SDL_GetDisplayUsableBounds(0, &usable);  // the desktop places a window of the first size itself
    const WindowSize first = FirstWindowSize(usable.w, usable.h);
    if (!host->view_.Create(kWindowTitle, savedPlace ? *saved.windowX : SDL_WINDOWPOS_UNDEFINED,
                            savedPlace ? *saved.windowY : SDL_WINDOWPOS_UNDEFINED,
                            savedSize ? saved.windowWidth : first.width,
                            savedSize ? saved.windowHeight : first.height)) {
        *error = std::string("cannot open the window (") + SDL_GetError() + ")";
        return nullptr;
    }
    host->title_.Attach(host->view_.Window());
    EndWhenTheDisplayGoes(
        host->view_.Window(), [raw = host.get()] { raw->EndWithoutDisplay(); },
        [raw = host.get()] { raw->ParkedWithoutDisplay(); });
    // As soon as the window exists: ticks run before the game starts.
    host->clockRunning_ = host->clock_.Start(host->signals_);
    host->clock_.WindowOpened();
    host->soundOutput_ = std::make_unique<SdlSoundOutput>();  // silent if no device opens
    host->sounds_ = std::make_unique<SoundBank>(*host->soundOutput_, &DataFilePath);
    host->platform_ = std::make_unique<WindowPlatform>(host->signals_, host->frames_, *host->sounds_);
    host->settings_ = std::make_unique<WindowSettings>(host->view_, host->menu_, *host->sounds_,
                                                       *host->soundOutput_, host->keyTable_);
    host->overlays_ =
        std::make_unique<WindowOverlays>(host->view_, host->menu_, *host->settings_, host->keyTable_);
    host->frames_.SetOnSubmit([raw = host.get()] { raw->wake_.Wake(); });
    host->platform_->SetOnTick([raw = host.get()] { raw->clock_.TickWoken(); });
    host->platform_->AllowRest(!host->clock_.Logging());  // the log is of every tick
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // without it, no pads; pads plugged in come as events
    host->settings_->Apply(start);
    if (start.sayHelpKey) host->ShowHelpKeyUnlessTold();
    host->Present();  // the black picture at once, as the window opens
    return host;
}

void WindowHost::SetTheatre(Theatre* theatre) {
    theatre_ = theatre;
    overlays_->AttachTheatre(theatre);
    if (!theatre) {
        platform_->SetCutWait(nullptr);
        return;
    }
    platform_->SetCutWait([theatre] { return theatre->Timeline().SeekTarget().has_value(); });
}

WindowHost::~WindowHost() {
    EndWhenTheDisplayGoes(nullptr, nullptr, nullptr);  // the window's own end: Xlib's handlers again
    SetQuitSignalWaker(nullptr);
    soundOutput_.reset();  // the device stops before the slots go
    quitPhases_.Ended("sound-closed");
    view_.Close();
    pads_.CloseAll();
    quitPhases_.Ended("window-closed");
    SDL_Quit();
    quitPhases_.Ended("sdl-quit");
    quitPhases_.Write();
}

int WindowHost::Run(std::function<void(Platform&)> game) {
    if (!clockRunning_) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "ZENTRO for Windows95", "Too many clocks or timers!",
                                 view_.Window());
        return 0;
    }
    game_ = GameThread::Running;
    gameThread_ = std::thread([this, game = std::move(game)] {
        onGameThread = true;
        try {
            game(*platform_);
        } catch (const GameStopped&) {
        }
        SDL_TLSCleanup();  // what SDL kept for this thread while decoding sounds
        GameLeft(GameThread::Left);
    });
    // The loop sleeps until an event comes: the window's own, or the wake-up another thread sends when it
    // has something for the window (a frame, a title note, a quit). A wake-up still on its way when the
    // window is destroyed is let pass (CatchX11Errors).
    while (!quit_) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, MsToNextLook())) {
            bool forTheGame = false;  // the game thread, if it rests, looks at what the player did
            do {
                HandleEvent(event);
                forTheGame |= !wake_.IsWakeUp(event) && event.type != SDL_MOUSEMOTION;
            } while (!quit_ && SDL_PollEvent(&event));
            // A seek dragged on the timeline (pointer moves) wakes the game thread too.
            if (forTheGame || (theatre_ && theatre_->Timeline().SeekTarget())) signals_.Nudge();
            SayMenu();
        }
        SayWatch();
        if (loopObserver_) loopObserver_();
        if (quitRequested_.load() || QuitSignalCaught()) quit_ = true;
        if (helpKeyDue_.exchange(false)) ShowHelpKeyUnlessTold();
        title_.LookAt(std::chrono::steady_clock::now());
        TakeFrame();
        if (overlays_->Moving(std::chrono::steady_clock::now())) view_.Invalidate();
        if (view_.NeedsPresent() && !quit_) Present();
    }
    // The window goes before anything is written, so that quitting looks instant however long the
    // disk takes: its last place and size are taken, it is hidden and the sound stops; the settings,
    // and after Run the session, are written behind it.
    quitPhases_.Begin();
    const Settings last = CurrentSettings();
    SDL_HideWindow(view_.Window());  // returns once the display has unmapped it
    quitPhases_.Ended("window-hidden");
    signals_.RequestQuit();  // every later Platform call throws GameStopped; blocked waits wake
    soundOutput_->Close();   // a wait for a sound's end wakes too
    quitPhases_.Ended("sound-stopped");
    if (settings_->Observer()) settings_->Observer()(last);
    quitPhases_.Ended("settings-written");
    gameThread_.join();
    quitPhases_.Ended("game-thread-joined");
    clock_.WriteLog();
    return 0;
}

void WindowHost::SetDisplayLostEnd(std::function<int()> end) {
    std::lock_guard lock(displayLostMutex_);
    displayLostEnd_ = std::move(end);
}

void WindowHost::GameLeft(GameThread how) {
    game_ = how;
    game_.notify_all();
}

void WindowHost::EndWithoutDisplay() {
    // As at the end of Run, without the display: the game stops at its next call (or is stopped for good
    // already, waiting where it found the display gone), a wait for a sound's end wakes.
    signals_.RequestQuit();
    soundOutput_->Close();
    if (!onGameThread) {
        for (GameThread now = game_; now == GameThread::Running; now = game_) game_.wait(now);
    }
    // Only the window thread joins, whose Run is not under way meanwhile; a thread that waits where it found
    // the display gone never ends.
    if (onWindowThread && game_ == GameThread::Left && gameThread_.joinable()) gameThread_.join();
    std::function<int()> end;
    {
        std::lock_guard lock(displayLostMutex_);
        end = displayLostEnd_;
    }
    std::fflush(stdout);
    const int status = end ? end() : 1;
    std::fflush(stderr);
    _exit(status);  // no teardown: SDL would wait for the display that is gone
}

void WindowHost::ParkedWithoutDisplay() {
    if (onGameThread) GameLeft(GameThread::Waiting);
}

void WindowHost::RequestQuit() {
    quitRequested_ = true;
    wake_.Wake();
}

// With nothing due, the loop looks on its own only once a second, or when a title flash ends (a wake-up
// brings everything else). A test's loop observer, and a build without wake-ups, look just after each
// tick, when a frame handed over at the tick is there to take.
int WindowHost::MsToNextLook() const {
    if (loopObserver_ || !wake_.Registered()) return clock_.MsToJustAfterNextTick();
    constexpr int kRestingLookMs = 1000;
    const auto now = std::chrono::steady_clock::now();
    std::optional<std::chrono::steady_clock::time_point> due = overlays_->Timeline().HidesAt(now);
    if (const auto flashEnds = title_.FlashEnds()) due = std::min(due.value_or(*flashEnds), *flashEnds);
    if (const auto noticeEnds = overlays_->Notices().HidesAt(now))
        due = std::min(due.value_or(*noticeEnds), *noticeEnds);
    if (!due) return kRestingLookMs;
    const double left = std::chrono::duration<double, std::milli>(*due - now).count();
    return std::clamp(static_cast<int>(std::ceil(left)) + 1, 1, kRestingLookMs);
}

void WindowHost::SetTitleNote(const std::string& note) {
    title_.SetNote(note);
    if (!note.empty()) overlays_->Notices().Post(note, std::chrono::steady_clock::now());
    wake_.Wake();
}

void WindowHost::Notify(const std::string& note, std::chrono::steady_clock::duration shownFor) {
    if (note.empty()) return;
    title_.Flash(note, shownFor);
    overlays_->Notices().Post(note, std::chrono::steady_clock::now(), shownFor);
    view_.Invalidate();
}

std::string WindowHost::NoticeShown() const {
    const NoticeBar& notices = overlays_->Notices();
    return notices.Visible(std::chrono::steady_clock::now()) ? notices.Text() : "";
}

void WindowHost::ReplayProgressed() {
    if (overlays_->ReplayProgressed()) wake_.Wake();
}

void WindowHost::SayHelpKeyOnce() {
    helpKeyDue_ = true;
    wake_.Wake();
}

// The first start's hint, once; told once it has been on the screen.
void WindowHost::ShowHelpKeyUnlessTold() {
    if (!settings_->TellAboutHelp()) return;
    const std::string note = TitleNoteText(TitleNote::HelpKey, Language());
    title_.Flash(note, kHelpKeyShownFor);
    overlays_->Notices().Post(note, std::chrono::steady_clock::now(), kHelpKeyShownFor);
    view_.Invalidate();
}

void WindowHost::TakeFrame() {
    if (view_.TakeFrame(frames_)) clock_.FirstFrameShown();
}

void WindowHost::SayMenu() {
    std::string said = menu_.Spoken(Checks());
    if (said == menuSaid_) return;
    menuSaid_ = std::move(said);
    if (!menuSaid_.empty() && spokenHandler_) spokenHandler_(menuSaid_);
}

void WindowHost::SayWatch() {
    const WatchState state = theatre_ ? theatre_->State() : WatchState::None;
    if (state == WatchState::None) {
        watchKey_.clear();
        return;
    }
    const DemoTimeline& timeline = theatre_->Timeline();
    // While playing the place moves on at every read: a change of speed is said, with where it is.
    const uint64_t position = timeline.Position();
    const std::string key = std::to_string(static_cast<int>(state)) + " " +
                            std::to_string(static_cast<int>(timeline.Speed())) + " " +
                            (state == WatchState::Paused ? std::to_string(position) : "");
    if (key == watchKey_) return;
    watchKey_ = key;
    const WatchWordsState words = state == WatchState::Playing  ? WatchWordsState::Playing
                                  : state == WatchState::Paused ? WatchWordsState::Paused
                                                                : WatchWordsState::AtEnd;
    if (spokenHandler_)
        spokenHandler_(
            WatchWords(words, static_cast<int>(timeline.Speed()), position, timeline.Length(), Language()));
}

MenuChecks WindowHost::Checks() const {
    MenuChecks checks;
    checks.soundOn = sounds_->SoundOn();
    checks.volumePercent = settings_->VolumePercent();
    checks.sharp = settings_->Scaling() == ScaleMode::Integer;
    checks.fit = settings_->Scaling() == ScaleMode::Fit;
    checks.english = Language() == MessageLanguage::English;
    checks.speech = settings_->Speech();
    if (commandsAvailable_) {
        const CommandsAvailable can = commandsAvailable_();
        checks.canContinue = can.continueGame;
        checks.canRewind = can.rewind;
    }
    checks.canTakeOver = overlays_->Timeline().Watching();
    return checks;
}

void WindowHost::Present() {
    view_.Present(menu_, Checks(), overlays_->Choose(Language()), barAskedFor_ || altHeld_);
}

}  // namespace krast
