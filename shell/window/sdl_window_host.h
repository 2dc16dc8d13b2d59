// The SDL2 window: the owner that wires its parts together, runs the game on its own thread and the
// message loop on the window thread.
#pragma once

#include <SDL.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "shell/window/frame_exchange.h"
#include "shell/window/held_keys.h"
#include "shell/window/host_signals.h"
#include "shell/window/overlay/canvas.h"
#include "shell/window/overlay/menu_bar.h"
#include "shell/window/overlay/replay_progress.h"
#include "shell/window/quit_phases.h"
#include "shell/window/sdl_gamepad.h"
#include "shell/window/sdl_key_table.h"
#include "shell/window/sdl_loop_wake.h"
#include "shell/window/sdl_tick_clock.h"
#include "shell/window/sdl_window_overlays.h"
#include "shell/window/sdl_window_settings.h"
#include "shell/window/sdl_window_title.h"
#include "shell/window/sdl_window_view.h"
#include "shell/window/sound/sdl_sound_output.h"
#include "shell/window/sound/sound_bank.h"
#include "shell/window/window_platform.h"
#include "speech/speaking_host.h"

namespace krast {

// Three threads meet here: the window thread (Open, Run's loop, the setters marked "before Run" and
// every event), the game thread (the Platform, which hands frames over and wakes the loop, and the
// ticks it waits for), and the sound device's thread (inside SdlSoundOutput and SoundBank). What may
// be called from any thread says so.
class WindowHost {
  public:
    // Opens the display, the window (as `start` says), the tick clock and the sound; nothing, with
    // `error` set, when no display can be opened.
    static std::unique_ptr<WindowHost> Open(std::string* error, const WindowStart& start = {});
    ~WindowHost();

    // Before Run: called on the window thread with the settings whenever one changes, and at the end.
    void SetSettingsObserver(std::function<void(const Settings&)> observer) {
        settings_->SetObserver(std::move(observer));
    }
    // Before Run: what File > Continue does, on the window thread; returns a note for the title or "".
    void SetContinueHandler(std::function<std::string()> handler) { continueHandler_ = std::move(handler); }
    // Before Run: the games File > Continue offers to choose from when there are games kept beside the
    // session (their labels in the window's language; none: Continue continues the session at once), and
    // what choosing one does (a note for the title, or ""); both on the window thread.
    void SetKeptGamesHandlers(std::function<std::vector<std::string>()> list,
                              std::function<std::string(size_t)> choose) {
        keptGamesList_ = std::move(list);
        keptGameChoose_ = std::move(choose);
    }
    // Before Run: what Esc does outside the menu and the boxes, on the window thread (stops the replay
    // of a Continue); returns a note for the title or "" when it did nothing.
    void SetEscapeHandler(std::function<std::string()> handler) { escapeHandler_ = std::move(handler); }
    // Before Run: how far a continue's replay has come, looked at on the window thread (nothing: no bar).
    void SetReplayProgressSource(std::function<std::optional<ReplayProgress>()> source) {
        overlays_->SetReplayProgressSource(std::move(source));
    }
    // Any thread: the replay has come further; the bar is drawn again at the loop's next look.
    void ReplayProgressed();
    // Before Run: what Rewind (F6) does outside a demo, and what a file dropped on the window does, on the
    // window thread; each returns a note for the title or "".
    void SetRewindHandler(std::function<std::string()> handler) { rewindHandler_ = std::move(handler); }
    void SetDropHandler(std::function<std::string(const std::string& path)> handler) {
        dropHandler_ = std::move(handler);
    }
    // Before Run: which of File's commands can act now, looked at on the window thread as the menu is
    // drawn (greyed when not); without it they all can.
    struct CommandsAvailable {
        bool continueGame = true;
        bool rewind = true;
    };
    void SetCommandsAvailable(std::function<CommandsAvailable()> source) {
        commandsAvailable_ = std::move(source);
    }
    // Before Run: the game kept to continue while the title waits (see WindowOverlays::SetKeptGameSource);
    // the note over the title offers a key for File > Continue.
    void SetKeptGameSource(std::function<std::optional<KeptGameNote>()> source) {
        overlays_->SetKeptGameSource(std::move(source));
    }
    // Called on the loop's thread for Ctrl+A, Ctrl+V, Ctrl+M and Ctrl+I, the questions to the narrator.
    void SetQuestionHandler(std::function<void(Question)> handler) { questionHandler_ = std::move(handler); }
    // Before Run: called on the loop's thread with what the window itself says (the menus as they are
    // moved through), for the speech log and the voice.
    void SetSpokenHandler(std::function<void(const std::string&)> handler) {
        spokenHandler_ = std::move(handler);
    }
    // Before Run: the timeline of the demos watched, shown over the picture and moved by its keys.
    // Before Run. A seek asked for on its timeline ends the game thread's wait for a tick at once.
    void SetTheatre(Theatre* theatre);
    // Any thread: the language of the menus and of the game's messages.
    MessageLanguage Language() const { return settings_->Language(); }
    // Any thread: when speech is to be heard aloud (the View menu's choice, or --speech).
    SpeechAloud Speech() const { return settings_->Speech(); }

    // Any thread: whether a fast-forward key (F5 or the backquote, unused by the game) is held.
    bool FastForwardHeld() const { return fastForward_.load(); }
    // Any thread: the title becomes kWindowTitle followed by `note` ("" for the plain title); a note
    // that is not "" also shows on the picture for a few seconds.
    void SetTitleNote(const std::string& note);
    // Window thread: a notice, `note` (" - ..." as the title's notes are; "" for none), on the picture
    // and in the title for a few seconds. Every notice of the window goes through here.
    void Notify(const std::string& note, std::chrono::steady_clock::duration shownFor = NoticeBar::kShownFor);
    // Any thread, for tests: the notice on the picture now, "" when none is.
    std::string NoticeShown() const;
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

    // After Run, window thread: a step of the quit outside the window ended (the session written);
    // KRAST_QUIT_LOG names the file the steps go to, once the window is torn down.
    void QuitStepEnded(const char* name) { quitPhases_.Ended(name); }
    // Any thread: ends Run as the Quit command does (within a tick).
    void RequestQuit();
    // Before Run: when the display or the window goes away (the X server ends, another program destroys the
    // window), the game is stopped as at a quit and this writes what the program keeps; it returns the
    // program's exit status. The program then ends at once, without touching the display again.
    void SetDisplayLostEnd(std::function<int()> end);
    // Any thread: the program is quitting (the game thread is to stop).
    bool Quitting() const { return signals_.Quitting(); }

    // Any thread, for tests and figures.
    uint8_t KeyMask() const { return signals_.KeyMask(); }
    uint32_t TickCount() const { return signals_.TickCount(); }
    uint64_t FramesPresented() const { return view_.FramesPresented(); }
    int WindowWidth() const { return view_.Width(); }
    int WindowHeight() const { return view_.Height(); }
    bool SoundOn() const { return sounds_->SoundOn(); }
    int MenuScale() const { return view_.MenuScale(); }
    bool Fullscreen() const { return settings_->Fullscreen(); }
    ScaleMode CurrentScaleMode() const { return settings_->Scaling(); }
    bool HelpShown() const { return overlays_->HelpShown(); }
    bool KeyBindingScreenShown() const { return overlays_->KeyBindingScreenShown(); }
    int VolumePercent() const { return settings_->VolumePercent(); }

    // Window thread: the settings as they stand, the window's place and size included.
    Settings CurrentSettings() const { return settings_->Current(); }

    // Window thread (tests: from the loop observer): the picture last presented, as the window shows it.
    bool ReadPresentedFrame(Canvas* frame) { return view_.ReadPresentedFrame(frame); }
    SDL_Window* SdlWindow() const { return view_.Window(); }

  private:
    WindowHost() = default;
    int MsToNextLook() const;
    void TakeFrame();
    void Present();
    MenuChecks Checks() const;
    void ShowHelpKeyUnlessTold();
    // Fullscreen: the bar shows while the pointer is at the top or Alt is held (and while a menu is open).
    void AskForBar(bool pointerAtTop);
    void SayMenu();   // the open menu and its highlighted item, once each time they change
    void SayWatch();  // the demo watched: playing and its speed, paused and where, its end; once each
    // The events and the keys the window keeps for itself (sdl_window_host_keys.cpp).
    void HandleEvent(const SDL_Event& event);
    void HandleKey(const SDL_KeyboardEvent& key);
    bool HandleComfortKey(const SDL_KeyboardEvent& key);  // true: the key was one of them
    void HandleMenuResult(const MenuResult& result);
    void RunCommand(MenuCommand command);
    void TakeScreenshot();
    // The display gone (x11_errors.h): on the first thread that finds it, the game stopped and the end;
    // on any other, before it waits for the end.
    [[noreturn]] void EndWithoutDisplay();
    void ParkedWithoutDisplay();
    enum class GameThread { NotStarted, Running, Waiting, Left };  // Waiting: for the end, display gone
    void GameLeft(GameThread how);  // on the game thread: it is out of the game for good

    // The parts, each its own job; constructed in this order, and torn down by ~WindowHost in the
    // order SDL needs (the sound, the window, the pads, then SDL itself).
    HostSignals signals_;  // the game thread's side: the key mask, the ticks, the quit
    HeldKeys heldKeys_{signals_};
    KeyTable keyTable_{heldKeys_};
    Gamepads pads_;
    FrameExchange frames_;  // the game thread hands its frames over here
    TickClock clock_;
    LoopWake wake_;
    WindowTitle title_;
    WindowView view_;
    MenuBar menu_;
    std::unique_ptr<SdlSoundOutput> soundOutput_;  // SDL's device; silent when there is none
    std::unique_ptr<SoundBank> sounds_;
    Theatre* theatre_ = nullptr;  // set before Run
    std::unique_ptr<WindowPlatform> platform_;
    std::unique_ptr<WindowSettings> settings_;
    std::unique_ptr<WindowOverlays> overlays_;

    // Window thread.
    bool clockRunning_ = false;  // false: the timer could not start, Run shows the failure box
    bool quit_ = false;
    std::function<void()> loopObserver_;
    std::function<std::string()> continueHandler_;
    std::function<std::vector<std::string>()> keptGamesList_;
    std::function<std::string(size_t)> keptGameChoose_;
    std::function<std::string()> escapeHandler_;
    std::function<std::string()> rewindHandler_;
    std::function<std::string(const std::string&)> dropHandler_;
    std::function<void(Question)> questionHandler_;
    std::function<void(const std::string&)> spokenHandler_;
    std::string menuSaid_;  // what was said of the open menu last ("" while none is)
    std::string watchKey_;  // the state, speed and paused place last said of the demo watched ("" for none)
    std::function<CommandsAvailable()> commandsAvailable_;
    bool barAskedFor_ = false;  // the pointer is at the top of a fullscreen window
    bool altHeld_ = false;

    QuitPhases quitPhases_;

    // Any thread.
    std::mutex displayLostMutex_;
    std::function<int()> displayLostEnd_;  // under displayLostMutex_
    std::atomic<GameThread> game_{GameThread::NotStarted};
    std::thread gameThread_;  // started and joined by Run on the window thread
    std::atomic<bool> quitRequested_{false};
    std::atomic<bool> helpKeyDue_{false};  // SayHelpKeyOnce: applied at the loop's next look
    std::atomic<bool> fastForward_{false};
};

}  // namespace krast
