// The SDL2 window: message loop, tick clock, keyboard, menu bar and present; the game on its own thread.
#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "shell/window/canvas.h"
#include "shell/window/frame_exchange.h"
#include "shell/window/held_keys.h"
#include "shell/window/host_signals.h"
#include "shell/window/menu_bar.h"
#include "shell/window/screenshot_file.h"
#include "shell/window/sdl_gamepad.h"
#include "shell/window/sound_bank.h"
#include "shell/window/window_layout.h"
#include "shell/window/window_platform.h"

namespace krast {

constexpr const char* kWindowTitle = "Krast of MORVEX for Win95";
constexpr std::chrono::milliseconds kTickLength{55};  // 18.2 ticks a second, as the desktop timer gave

class WindowHost {
  public:
    // Opens the display, the window, the tick clock and the sound; nothing, with `error` set, when no
    // display can be opened.
    static std::unique_ptr<WindowHost> Open(std::string* error);
    ~WindowHost();

    // Any thread: whether a fast-forward key (F5 or the backquote, unused by the game) is held.
    bool FastForwardHeld() const { return fastForward_.load(); }
    // Any thread: the title becomes kWindowTitle followed by `note` ("" for the plain title).
    void SetTitleNote(const std::string& note);

    // Runs `game` on its own thread over the window's Platform and the message loop on this thread
    // until the player quits; the game thread is then unwound (GameStopped) and joined. Returns the
    // exit status: 0, also after the box that says the tick clock could not start.
    int Run(std::function<void(Platform&)> game);

    // Called on the window thread at every turn of the loop (at least once a tick): tests push their
    // SDL events from here, since an event pushed from another thread wakes the window through X11.
    void SetLoopObserver(std::function<void()> observer) { loopObserver_ = std::move(observer); }

    // Any thread: ends Run as the Quit command does (within a tick).
    void RequestQuit();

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

    // Window thread (tests: from the loop observer): the picture last presented, as the window shows it.
    bool ReadPresentedFrame(Canvas* frame);
    SDL_Window* SdlWindow() const { return window_; }

  private:
    WindowHost() = default;
    bool StartClock();
    static Uint32 OnTimer(Uint32 interval, void* self);
    void HandleEvent(const SDL_Event& event);
    void HandleKey(const SDL_KeyboardEvent& key);
    void HandleMenuResult(const MenuResult& result);
    void RunCommand(MenuCommand command);
    void SetViewSize(ViewSize size);
    void KeepOnScreen();
    int MsToNextLook() const;
    void TakeFrame();
    void Present();  // the one place the window is drawn
    void WriteTimingLog() const;
    // Any size, fullscreen, pads, screenshots (sdl_window_host_comforts.cpp).
    bool HandleComfortKey(const SDL_KeyboardEvent& key);  // true: the key was one of them
    void HandleResize(int width, int height);
    void ToggleFullscreen();
    void TakeScreenshot();
    void UpdateTitle();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_TimerID timer_ = 0;
    bool clockRunning_ = false;              // false: the timer could not start, Run shows the failure box
    std::atomic<bool> titleChanged_{false};  // SetTitleNote: applied at the loop's next look
    std::mutex titleMutex_;
    std::string titleNote_;
    std::atomic<bool> fastForward_{false};
    TitleFlash titleFlash_;  // a screenshot's path, shown for a moment

    HostSignals signals_;
    HeldKeys heldKeys_{signals_};
    Gamepads pads_;
    FrameExchange frames_;
    std::unique_ptr<SoundOutput> soundOutput_;  // SDL's device; silent when there is none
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

    // The clock: tick n falls at clockStart_ + n * kTickLength, whatever the timer's own jitter.
    std::chrono::steady_clock::time_point openedAt_, clockStart_;
    uint64_t ticksSoFar_ = 0;  // timer thread only
    mutable std::mutex timingMutex_;
    std::vector<double> tickTimesMs_;               // kept when KRAST_TIMING_LOG names a file
    double windowOpenMs_ = -1, firstFrameMs_ = -1;  // since Open began
    std::string timingLogPath_;
};

}  // namespace krast
