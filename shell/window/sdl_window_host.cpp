// The SDL2 window: message loop, tick clock, keyboard, menu bar and present; the game on its own thread.
#include "shell/window/sdl_window_host.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "shell/window/data_files.h"
#include "shell/window/quit_signals.h"
#include "shell/window/sdl_sound_output.h"
#include "shell/window/title_notes.h"
#include "shell/window/x11_errors.h"

namespace krast {

namespace {

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

MenuKey MenuKeyOf(const SDL_Keysym& key) {
    MenuKey menuKey;
    menuKey.alt = (key.mod & KMOD_ALT) != 0;
    switch (key.sym) {
        case SDLK_ESCAPE:
            menuKey.kind = MenuKey::Escape;
            break;
        case SDLK_UP:
            menuKey.kind = MenuKey::Up;
            break;
        case SDLK_DOWN:
            menuKey.kind = MenuKey::Down;
            break;
        case SDLK_LEFT:
            menuKey.kind = MenuKey::Left;
            break;
        case SDLK_RIGHT:
            menuKey.kind = MenuKey::Right;
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            menuKey.kind = MenuKey::Enter;
            break;
        default:
            if (key.sym >= SDLK_a && key.sym <= SDLK_z) {
                menuKey.kind = MenuKey::Letter;
                menuKey.letter = static_cast<char>('A' + (key.sym - SDLK_a));
            } else if (key.sym >= SDLK_0 && key.sym <= SDLK_9) {
                menuKey.kind = MenuKey::Letter;
                menuKey.letter = static_cast<char>(key.sym);
            }
    }
    return menuKey;
}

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
    std::unique_ptr<WindowHost> host(new WindowHost());
    host->openedAt_ = std::chrono::steady_clock::now();
    if (const char* path = std::getenv("KRAST_TIMING_LOG")) host->timingLogPath_ = path;
    // Crisp pixels whatever renderer is used; software rendering unless the user asks for another.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    // The software renderer's window surface without a GL context: half a second less to open.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    LetLateWakeUpsToAClosedWindowPass();  // before SDL, which puts back the handler it found when it quits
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
    SetQuitSignalWaker([raw = host.get()] { raw->WakeLoop(); });
    host->wakeEvent_ = SDL_RegisterEvents(1);
    const WindowLayout& layout = host->layout_;
    const Settings& saved = start.settings;
    const bool savedSize = saved.windowWidth > 0 && saved.windowHeight > 0;
    const bool savedPlace = saved.windowX && saved.windowY;
    host->window_ = SDL_CreateWindow(kWindowTitle, savedPlace ? *saved.windowX : SDL_WINDOWPOS_UNDEFINED,
                                     savedPlace ? *saved.windowY : SDL_WINDOWPOS_UNDEFINED,
                                     savedSize ? saved.windowWidth : layout.width,
                                     savedSize ? saved.windowHeight : layout.height, SDL_WINDOW_RESIZABLE);
    if (host->window_) {
        SDL_SetWindowMinimumSize(host->window_, kMinWindowWidth, kMinWindowHeight);
        host->renderer_ = SDL_CreateRenderer(host->window_, -1, 0);
    }
    if (!host->renderer_) {
        *error = std::string("cannot open the window (") + SDL_GetError() + ")";
        return nullptr;
    }
    host->clockRunning_ =
        host->StartClock();  // as soon as the window exists: ticks run before the game starts
    host->windowOpenMs_ = MsSince(host->openedAt_);
    host->soundOutput_ = std::make_unique<SdlSoundOutput>();  // silent if no device opens
    host->sounds_ = std::make_unique<SoundBank>(*host->soundOutput_, &DataFilePath);
    host->platform_ = std::make_unique<WindowPlatform>(host->signals_, host->frames_, *host->sounds_);
    host->frames_.SetOnSubmit([raw = host.get()] { raw->WakeLoop(); });
    host->platform_->SetOnTick([raw = host.get()] { raw->OnGameTick(); });
    host->platform_->AllowRest(host->timingLogPath_.empty());  // the log is of every tick
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // without it, no pads; pads plugged in come as events
    host->ApplyStart(start);
    host->Present();  // the black picture at once, as the window opens
    return host;
}

WindowHost::~WindowHost() {
    SetQuitSignalWaker(nullptr);
    soundOutput_.reset();  // the device stops before the slots go
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    pads_.CloseAll();
    SDL_Quit();
}

// The ticks are read off the clock by the game thread's waits (HostSignals::StartClock): no thread
// wakes to count them. SDL's timers are not used, but a system without them still gets the box.
bool WindowHost::StartClock() {
    if (SDL_InitSubSystem(SDL_INIT_TIMER) != 0) return false;
    clockStart_ = std::chrono::steady_clock::now();
    signals_.StartClock(clockStart_, kTickLength);
    return true;
}

// On the game thread, at the ticks it waits for.
void WindowHost::OnGameTick() {
    if (!timingLogPath_.empty()) {
        std::lock_guard lock(timingMutex_);
        tickTimesMs_.push_back(MsSince(clockStart_));
    }
}

int WindowHost::Run(std::function<void(Platform&)> game) {
    if (!clockRunning_) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "ZENTRO for Windows95", "Too many clocks or timers!",
                                 window_);
        return 0;
    }
    std::thread gameThread([this, game = std::move(game)] {
        try {
            game(*platform_);
        } catch (const GameStopped&) {
        }
        SDL_TLSCleanup();  // what SDL kept for this thread while decoding sounds
    });
    // The loop sleeps until an event comes: the window's own, or the wake-up another thread sends when it
    // has something for the window (a frame, a title note, a quit). A wake-up still on its way when the
    // window is destroyed is let pass (LetLateWakeUpsToAClosedWindowPass).
    while (!quit_) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, MsToNextLook())) {
            bool forTheGame = false;  // the game thread, if it rests, looks at what the player did
            do {
                HandleEvent(event);
                forTheGame |= event.type != wakeEvent_ && event.type != SDL_MOUSEMOTION;
            } while (!quit_ && SDL_PollEvent(&event));
            if (forTheGame) signals_.Nudge();
        }
        if (loopObserver_) loopObserver_();
        if (quitRequested_.load() || QuitSignalCaught()) quit_ = true;
        if (helpKeyDue_.exchange(false)) ShowHelpKeyUnlessTold();
        if (titleChanged_.exchange(false) | titleFlash_.Changed(std::chrono::steady_clock::now()))
            UpdateTitle();
        TakeFrame();
        // The bar of a long continue comes, moves on and goes away.
        if (replayProgressed_.exchange(false) || replayBarShown_) needsPresent_ = true;
        // The timeline follows the demo while it is shown, and goes when it hides.
        if (timelineShown_ || timelineBar_.Visible(std::chrono::steady_clock::now())) needsPresent_ = true;
        if (needsPresent_ && !quit_) Present();
    }
    // The window goes before anything is written, so that quitting looks instant however long the
    // disk takes: its last place and size are taken, it is hidden and the sound stops; the settings,
    // and after Run the session, are written behind it.
    const Settings last = CurrentSettings();
    SDL_HideWindow(window_);  // returns once the display has unmapped it
    signals_.RequestQuit();   // every later Platform call throws GameStopped; blocked waits wake
    soundOutput_->Close();    // a wait for a sound's end wakes too
    if (settingsObserver_) settingsObserver_(last);
    gameThread.join();
    WriteTimingLog();
    return 0;
}

void WindowHost::RequestQuit() {
    quitRequested_ = true;
    WakeLoop();
}

// Any thread. At most one wake-up waits in the queue at a time.
void WindowHost::WakeLoop() {
    if (wakeEvent_ == kNoWakeEvent || wakePending_.exchange(true)) return;
    SDL_Event event{};
    event.type = wakeEvent_;
    if (SDL_PushEvent(&event) != 1) wakePending_ = false;
}

// With nothing due, the loop looks on its own only once a second, or when a title flash ends (a wake-up
// brings everything else). A test's loop observer, and a build without wake-ups, look just after each
// tick, when a frame handed over at the tick is there to take.
int WindowHost::MsToNextLook() const {
    if (!loopObserver_ && wakeEvent_ != kNoWakeEvent) {
        constexpr int kRestingLookMs = 1000;
        const auto now = std::chrono::steady_clock::now();
        std::optional<std::chrono::steady_clock::time_point> due = timelineBar_.HidesAt(now);
        if (!titleFlash_.Title().empty())
            due = std::min(due.value_or(titleFlash_.Until()), titleFlash_.Until());
        if (!due) return kRestingLookMs;
        const double left = std::chrono::duration<double, std::milli>(*due - now).count();
        return std::clamp(static_cast<int>(std::ceil(left)) + 1, 1, kRestingLookMs);
    }
    constexpr double kLookAfterTick = 2;
    const double tick = static_cast<double>(kTickLength.count());
    const double elapsed = MsSince(clockStart_);
    const double nextLook = (std::floor(elapsed / tick) + 1) * tick + kLookAfterTick;
    return std::max(1, static_cast<int>(std::ceil(nextLook - elapsed)));
}

void WindowHost::SetTitleNote(const std::string& note) {
    {
        std::lock_guard lock(titleMutex_);
        titleNote_ = note;
    }
    titleChanged_ = true;
    WakeLoop();
}

void WindowHost::ReplayProgressed() {
    if (!replayProgressed_.exchange(true)) WakeLoop();
}

void WindowHost::SayHelpKeyOnce() {
    helpKeyDue_ = true;
    WakeLoop();
}

void WindowHost::HandleEvent(const SDL_Event& event) {
    if (event.type == wakeEvent_) {  // what it woke the loop for is looked at after the events
        wakePending_ = false;
        return;
    }
    const int scale = layout_.scale;
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event.key);
            return;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                const int x = event.button.x / scale, y = event.button.y / scale;
                if (!menu_.IsOpen() && !helpShown_ && !bindingScreenShown_ &&
                    timelineBar_.PointerDown(x, y, MenuBar::kHeight, layout_.width / scale,
                                             layout_.height / scale - MenuBar::kHeight,
                                             std::chrono::steady_clock::now())) {
                    needsPresent_ = true;
                    return;
                }
                HandleMenuResult(menu_.MouseDown(x, y));
            }
            return;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                timelineBar_.PointerUp();
                HandleMenuResult(menu_.MouseUp(event.button.x / scale, event.button.y / scale));
            }
            return;
        case SDL_DROPFILE:
            if (event.drop.file) {
                if (dropHandler_) ShowNote(dropHandler_(event.drop.file));
                SDL_free(event.drop.file);
            }
            return;
        case SDL_MOUSEMOTION:
            if (menu_.MouseMove(event.motion.x / scale, event.motion.y / scale)) needsPresent_ = true;
            timelineBar_.PointerMoved(event.motion.x / scale, event.motion.y / scale, MenuBar::kHeight,
                                      layout_.width / scale, layout_.height / scale - MenuBar::kHeight,
                                      std::chrono::steady_clock::now());
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                ReleaseEveryKey();     // key-ups that go to another window would leave keys held
                fastForward_ = false;  // and F5's would leave a demo fast-forwarding
                pads_.ReleaseAll();
                menu_.Close();
            }
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED) needsPresent_ = true;
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                HandleResize(event.window.data1, event.window.data2);
            return;
        default:  // a pad holds no game key while a box is over the picture
            if (pads_.HandleEvent(event))
                heldKeys_.SetPadMask(helpShown_ || bindingScreenShown_ ? 0 : pads_.Mask());
            break;
    }
}

void WindowHost::HandleKey(const SDL_KeyboardEvent& key) {
    if (HandleOverlayKey(key)) return;
    if (key.keysym.sym == SDLK_F5 || key.keysym.sym == SDLK_BACKQUOTE) {
        fastForward_ = key.type == SDL_KEYDOWN;  // fast-forwards a demo being watched
        return;
    }
    if (HandleComfortKey(key)) return;
    if (HandleTimelineKey(key)) return;
    if (key.type == SDL_KEYUP) {  // a release always reaches the flags, so no key stays held
        SetGameKeyboardKey(key.keysym.sym, false);
        return;
    }
    // Ctrl+Q quits at any time, before the menu or the game sees the key.
    if (key.keysym.sym == SDLK_q && (key.keysym.mod & KMOD_CTRL)) {
        RunCommand(MenuCommand::Quit);
        return;
    }
    const MenuKey menuKey = MenuKeyOf(key.keysym);
    if (menu_.IsOpen() || menuKey.alt) {
        const MenuResult result = menu_.Key(menuKey);
        if (result.consumed) {
            HandleMenuResult(result);
            return;
        }
    }
    if (key.keysym.sym == SDLK_ESCAPE && !key.repeat && escapeHandler_) ShowNote(escapeHandler_());
    SetGameKeyboardKey(key.keysym.sym, true);
}

// While a demo is watched its masks are the game's keys, so these keys move the timeline instead.
bool WindowHost::HandleTimelineKey(const SDL_KeyboardEvent& key) {
    if (key.type != SDL_KEYDOWN || menu_.IsOpen() || (key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)))
        return false;
    std::optional<TimelineKey> action;
    switch (key.keysym.sym) {
        case SDLK_SPACE:
            action = TimelineKey::PauseResume;
            break;
        case SDLK_LEFT:
            action = TimelineKey::Back;
            break;
        case SDLK_RIGHT:
            action = TimelineKey::Forward;
            break;
        case SDLK_HOME:
            action = TimelineKey::Start;
            break;
        case SDLK_END:
            action = TimelineKey::End;
            break;
        case SDLK_COMMA:
            action = TimelineKey::StepBack;
            break;
        case SDLK_PERIOD:
            action = TimelineKey::StepForward;
            break;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            action = TimelineKey::Slower;
            break;
        case SDLK_EQUALS:
        case SDLK_PLUS:
        case SDLK_KP_PLUS:
            action = TimelineKey::Faster;
            break;
        case SDLK_t:
        case SDLK_RETURN:
            action = TimelineKey::TakeOver;
            break;
        case SDLK_F6:
            RunCommand(MenuCommand::Rewind);  // outside a demo too
            return true;
        default:
            return false;
    }
    if (!timelineBar_.Press(*action, std::chrono::steady_clock::now())) return false;
    needsPresent_ = true;
    return true;
}

void WindowHost::HandleMenuResult(const MenuResult& result) {
    if (result.consumed) needsPresent_ = true;
    if (result.command) RunCommand(*result.command);
}

void WindowHost::RunCommand(MenuCommand command) {
    switch (command) {
        case MenuCommand::Quit:
            quit_ = true;
            break;
        case MenuCommand::Enlarge:
            SetViewSize(ViewSize::Enlarged);
            break;
        case MenuCommand::Shrink:
            SetViewSize(ViewSize::Normal);
            break;
        case MenuCommand::Sound:
            sounds_->SetSoundOn(!sounds_->SoundOn());
            break;
        case MenuCommand::Continue:
            ChooseContinue();
            break;
        case MenuCommand::Sharp:
            ToggleScaling();
            break;
        case MenuCommand::KeyBindings:
            OpenKeyBindingScreen();
            break;
        case MenuCommand::Help:
            OpenHelp();
            break;
        case MenuCommand::Rewind:
            if (!timelineBar_.Press(TimelineKey::Back, std::chrono::steady_clock::now()) && rewindHandler_)
                ShowNote(rewindHandler_());
            break;
        case MenuCommand::TakeOver:
            if (!timelineBar_.Press(TimelineKey::TakeOver, std::chrono::steady_clock::now()))
                ShowNote(TitleNoteText(TitleNote::NothingToTakeOver, Language()));
            break;
        case MenuCommand::English:
            SetLanguage(Language() == MessageLanguage::English ? MessageLanguage::Japanese
                                                               : MessageLanguage::English);
            break;
        case MenuCommand::Volume25:
            SetVolume(25);
            break;
        case MenuCommand::Volume50:
            SetVolume(50);
            break;
        case MenuCommand::Volume75:
            SetVolume(75);
            break;
        case MenuCommand::Volume100:
            SetVolume(100);
            break;
    }
    needsPresent_ = true;
    if (command != MenuCommand::Quit) SaveSettings();
}

// Choosing the size the window already has applies it again.
void WindowHost::SetViewSize(ViewSize size) {
    viewSize_ = size;
    if (fullscreen_) ToggleFullscreen();  // the two sizes are windows
    layout_ = LayoutFor(size);
    SDL_SetWindowSize(window_, layout_.width, layout_.height);
    KeepOnScreen();
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    HandleResize(width, height);
}

// The enlarged window moves back onto the screen if growing pushed it off the bottom or right.
void WindowHost::KeepOnScreen() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_), &usable) != 0) return;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    const int newX = std::max(usable.x, std::min(x, usable.x + usable.w - layout_.width));
    const int newY = std::max(usable.y, std::min(y, usable.y + usable.h - layout_.height));
    if (newX != x || newY != y) SDL_SetWindowPosition(window_, newX, newY);
}

// A frame the same as the one shown is not drawn again: the title screen's waits cost next to nothing.
void WindowHost::TakeFrame() {
    BackBuffer& incoming = incoming_;
    if (!frames_.TakeIfPending(incoming)) return;
    if (anyFrameShown_ && incoming.pixels == shown_.pixels) return;
    shown_ = incoming;
    if (!anyFrameShown_) {
        anyFrameShown_ = true;
        std::lock_guard lock(timingMutex_);
        firstFrameMs_ = MsSince(openedAt_);
    }
    needsPresent_ = true;
}

void WindowHost::Present() {
    const MenuChecks checks{sounds_->SoundOn(), volumePercent_, scaleMode_ == ScaleMode::Integer,
                            Language() == MessageLanguage::English};
    WindowOverlay overlay;
    const std::optional<ReplayProgress> progress =
        replayProgressSource_ ? replayProgressSource_() : std::optional<ReplayProgress>();
    replayBarShown_ = progress.has_value();
    if (helpShown_ || bindingScreenShown_) {
        overlay = [this](const ScaledPainter& painter, int top, int width, int height) {
            DrawOverlay(painter, top, width, height);
        };
    } else if (progress) {
        overlay = [this, progress](const ScaledPainter& painter, int top, int width, int height) {
            DrawReplayProgress(painter, top, width, height, *progress, Language());
        };
    }
    timelineShown_ = !overlay && timelineBar_.Visible(std::chrono::steady_clock::now());
    if (timelineShown_) {
        overlay = [this](const ScaledPainter& painter, int top, int width, int height) {
            timelineBar_.Draw(painter, top, width, height, Language());
        };
    }
    ComposeWindow(canvas_, layout_, shown_, menu_, checks, overlay);
    SDL_UpdateTexture(texture_, nullptr, canvas_.pixels.data(),
                      canvas_.width * static_cast<int>(sizeof(Pixel)));
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    needsPresent_ = false;
    if (anyFrameShown_) ++framesPresented_;
}

void WindowHost::WriteTimingLog() const {
    if (timingLogPath_.empty()) return;
    std::lock_guard lock(timingMutex_);
    std::ofstream out(timingLogPath_);
    out << "window-open-ms " << windowOpenMs_ << "\nfirst-frame-ms " << firstFrameMs_ << "\n";
    for (double t : tickTimesMs_) out << "tick-ms " << t << "\n";
}

}  // namespace krast
