// The SDL2 window: message loop, tick clock, keyboard, menu bar and present; the game on its own thread.
#pragma once

#include <SDL.h>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "shell/window/canvas.h"
#include "shell/window/frame_exchange.h"
#include "shell/window/held_keys.h"
#include "shell/window/host_signals.h"
#include "shell/window/key_binding_screen.h"
#include "shell/window/menu_bar.h"
#include "shell/window/replay_progress.h"
#include "shell/window/screenshot_file.h"
#include "shell/window/sdl_gamepad.h"
#include "shell/window/sdl_sound_output.h"
#include "shell/window/settings.h"
#include "shell/window/sound_bank.h"
#include "shell/window/timeline_bar.h"
#include "shell/window/window_layout.h"
#include "shell/window/window_platform.h"

namespace krast {

constexpr const char* kWindowTitle = "Krast of MORVEX for Win95";
constexpr std::chrono::milliseconds kTickLength{55};  // 18.2 ticks a second, as the desktop timer gave

// How the window starts: the saved settings, and this run's own choices.
struct WindowStart {
    Settings settings;
    std::optional<MessageLanguage> languageThisRun;  // --language: kept unless changed in the menu
    MessageLanguage systemLanguage =
        MessageLanguage::Japanese;  // when neither the run nor a setting names one
    bool sayHelpKey =
        false;  // the title says once at the start that F1 shows the keys (a player's first start)
};

class WindowHost {
  public:
    // Opens the display, the window (as `start` says), the tick clock and the sound; nothing, with
    // `error` set, when no display can be opened.
    static std::unique_ptr<WindowHost> Open(std::string* error, const WindowStart& start = {});
    ~WindowHost();

    // Before Run: called on the window thread with the settings whenever one changes, and at the end.
    void SetSettingsObserver(std::function<void(const Settings&)> observer) {
        settingsObserver_ = std::move(observer);
    }
    // Before Run: what File > Continue does, on the window thread; returns a note for the title or "".
    void SetContinueHandler(std::function<std::string()> handler) { continueHandler_ = std::move(handler); }
    // Before Run: what Esc does outside the menu and the boxes, on the window thread (stops the replay
    // of a Continue); returns a note for the title or "" when it did nothing.
    void SetEscapeHandler(std::function<std::string()> handler) { escapeHandler_ = std::move(handler); }
    // Before Run: how far a continue's replay has come, looked at on the window thread (nothing: no bar).
    void SetReplayProgressSource(std::function<std::optional<ReplayProgress>()> source) {
        replayProgressSource_ = std::move(source);
    }
    // Any thread: the replay has come further; the bar is drawn again at the loop's next look.
    void ReplayProgressed();
    // Before Run: what Rewind (F6) does outside a demo, and what a file dropped on the window does, on the
    // window thread; each returns a note for the title or "".
    void SetRewindHandler(std::function<std::string()> handler) { rewindHandler_ = std::move(handler); }
    void SetDropHandler(std::function<std::string(const std::string& path)> handler) {
        dropHandler_ = std::move(handler);
    }
    // Before Run: the timeline of the demos watched, shown over the picture and moved by its keys.
    void SetDemoTimeline(DemoTimeline* timeline) { timelineBar_.Attach(timeline); }
    // Any thread: the language of the menus and of the game's messages.
    MessageLanguage Language() const { return language_.load(); }

    // Any thread: whether a fast-forward key (F5 or the backquote, unused by the game) is held.
    bool FastForwardHeld() const { return fastForward_.load(); }
    // Any thread: the title becomes kWindowTitle followed by `note` ("" for the plain title).
    void SetTitleNote(const std::string& note);
    // Any thread: the title says that F1 shows the keys, unless it has said so once already (kept in the
    // settings). Applied at the loop's next look.
    void SayHelpKeyOnce();

    // Runs `game` on its own thread over the window's Platform and the message loop on this thread
    // until the player quits; the game thread is then unwound (GameStopped) and joined. Returns the
    // exit status: 0, also after the box that says the tick clock could not start.
    int Run(std::function<void(Platform&)> game);

    // Called on the window thread at every turn of the loop (at least once a tick): tests push their
    // SDL events from here, since an event pushed from another thread wakes the window through X11.
    void SetLoopObserver(std::function<void()> observer) { loopObserver_ = std::move(observer); }

    // Any thread: ends Run as the Quit command does (within a tick).
    void RequestQuit();
    // Any thread: the program is quitting (the game thread is to stop).
    bool Quitting() const { return signals_.Quitting(); }

    // Any thread, for tests and figures.
    uint8_t KeyMask() const { return signals_.KeyMask(); }
    uint32_t TickCount() const { return signals_.TickCount(); }
    uint64_t FramesPresented() const { return framesPresented_.load(); }
    int WindowWidth() const { return windowWidth_.load(); }
    int WindowHeight() const { return windowHeight_.load(); }
    bool SoundOn() const { return sounds_->SoundOn(); }
    int MenuScale() const { return menuScale_.load(); }
    bool Fullscreen() const { return fullscreen_.load(); }
    ScaleMode CurrentScaleMode() const { return scaleMode_.load(); }
    bool HelpShown() const { return helpShown_.load(); }
    bool KeyBindingScreenShown() const { return bindingScreenShown_.load(); }
    int VolumePercent() const { return volumePercent_.load(); }

    // Window thread: the settings as they stand, the window's place and size included.
    Settings CurrentSettings() const;

    // Window thread (tests: from the loop observer): the picture last presented, as the window shows it.
    bool ReadPresentedFrame(Canvas* frame);
    SDL_Window* SdlWindow() const { return window_; }

  private:
    WindowHost() = default;
    bool StartClock();
    void OnGameTick();
    void HandleEvent(const SDL_Event& event);
    void HandleKey(const SDL_KeyboardEvent& key);
    bool HandleTimelineKey(const SDL_KeyboardEvent& key);  // true: the key moved the timeline
    void HandleMenuResult(const MenuResult& result);
    void RunCommand(MenuCommand command);
    void SetViewSize(ViewSize size);
    void KeepOnScreen();
    int MsToNextLook() const;
    void WakeLoop();  // any thread: the loop looks at once
    void TakeFrame();
    void Present();  // the one place the window is drawn
    void WriteTimingLog() const;
    // Any size, fullscreen, pads, screenshots (sdl_window_host_comforts.cpp).
    bool HandleComfortKey(const SDL_KeyboardEvent& key);  // true: the key was one of them
    void HandleResize(int width, int height);
    void ToggleFullscreen();
    void TakeScreenshot();
    void UpdateTitle();
    // Settings, keys of one's own and the boxes over the picture (sdl_window_host_settings.cpp).
    void ApplyStart(const WindowStart& start);
    void ShowHelpKeyUnlessTold();
    void SaveSettings();
    void PlaceToCreateAt(int* x, int* y) const;
    void RebuildKeyTable();
    void SetGameKeyboardKey(SDL_Keycode key, bool down);
    void ReleaseEveryKey();
    void ToggleScaling();
    void SetLanguage(MessageLanguage language);
    void SetVolume(int percent);
    void ChooseContinue();
    void ShowNote(const std::string& note);               // in the title for a moment
    bool HandleOverlayKey(const SDL_KeyboardEvent& key);  // true: the key went to a box over the picture
    void OpenHelp();
    void OpenKeyBindingScreen();
    void DrawOverlay(const ScaledPainter& painter, int top, int width, int height) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool clockRunning_ = false;              // false: the timer could not start, Run shows the failure box
    std::atomic<bool> titleChanged_{false};  // SetTitleNote: applied at the loop's next look
    std::atomic<bool> helpKeyDue_{false};    // SayHelpKeyOnce: likewise
    static constexpr Uint32 kNoWakeEvent = static_cast<Uint32>(-1);  // SDL_RegisterEvents' failure
    Uint32 wakeEvent_ = kNoWakeEvent;                                // the event type WakeLoop pushes
    std::atomic<bool> wakePending_{false};                           // one is in the queue
    std::mutex titleMutex_;
    std::string titleNote_;
    std::atomic<bool> fastForward_{false};
    TitleFlash titleFlash_;  // a screenshot's path, shown for a moment

    HostSignals signals_;
    HeldKeys heldKeys_{signals_};
    Gamepads pads_;
    FrameExchange frames_;
    std::unique_ptr<SdlSoundOutput> soundOutput_;  // SDL's device; silent when there is none
    std::unique_ptr<SoundBank> sounds_;
    std::unique_ptr<WindowPlatform> platform_;

    MenuBar menu_;
    ViewSize viewSize_ = ViewSize::Normal;
    WindowLayout layout_ = LayoutFor(ViewSize::Normal);
    BackBuffer shown_;     // the frame on the window
    BackBuffer incoming_;  // the frame being taken over
    Canvas canvas_;
    bool needsPresent_ = true;
    bool quit_ = false;
    std::atomic<bool> quitRequested_{false};
    std::function<void()> loopObserver_;
    bool anyFrameShown_ = false;

    std::atomic<uint64_t> framesPresented_{0};
    std::atomic<int> windowWidth_{0}, windowHeight_{0}, menuScale_{1};
    std::atomic<bool> fullscreen_{false};
    int windowedWidth_ = 0, windowedHeight_ = 0;  // the window's size before fullscreen
    std::atomic<ScaleMode> scaleMode_{ScaleMode::Stretch};
    int windowedX_ = 0, windowedY_ = 0;  // the window's place before fullscreen (PlaceToCreateAt)

    // The player's settings (window thread) and what follows from them.
    Settings settings_;
    std::optional<MessageLanguage> languageThisRun_;
    std::atomic<MessageLanguage> language_{MessageLanguage::Japanese};
    std::atomic<int> volumePercent_{100};
    std::function<void(const Settings&)> settingsObserver_;
    std::function<std::string()> continueHandler_;
    std::function<std::string()> escapeHandler_;
    std::function<std::string()> rewindHandler_;
    std::function<std::string(const std::string&)> dropHandler_;
    std::function<std::optional<ReplayProgress>()> replayProgressSource_;
    std::atomic<bool> replayProgressed_{false};
    bool replayBarShown_ = false;
    TimelineBar timelineBar_;
    bool timelineShown_ = false;
    std::vector<std::pair<SDL_Keycode, int>> keyTable_;  // a key and its game key's flag * 2 + slot
    std::array<uint8_t, kKeyFlagCount> heldSlots_{};     // per game key: which of its keys are held
    std::atomic<bool> helpShown_{false}, bindingScreenShown_{false};
    KeyBindingScreen bindingScreen_;
    SDL_Keycode swallowed_ = SDLK_UNKNOWN;  // the key that closed a box: ignored until let go

    // The clock: tick n falls at clockStart_ + n * kTickLength, whatever the timer's own jitter.
    std::chrono::steady_clock::time_point openedAt_, clockStart_;
    mutable std::mutex timingMutex_;
    std::vector<double>
        tickTimesMs_;  // when the game woke at a tick; kept when KRAST_TIMING_LOG names a file
    double windowOpenMs_ = -1, firstFrameMs_ = -1;  // since Open began
    std::string timingLogPath_;
};

}  // namespace krast
