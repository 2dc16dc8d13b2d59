// What the window draws over the picture, and the keys and the pointer that reach it: the help (F1),
// the key binding screen, the bar of a long continue's replay, the timeline of the demos watched, the note
// of the game kept to continue over the title, and over them all the notices.
#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>

#include "screen/message_language.h"
#include "shell/window/overlay/continue_note.h"
#include "shell/window/overlay/kept_games_box.h"
#include "shell/window/overlay/key_binding_screen.h"
#include "shell/window/overlay/menu_bar.h"
#include "shell/window/overlay/notice_bar.h"
#include "shell/window/overlay/replay_progress.h"
#include "shell/window/overlay/timeline_bar.h"
#include "shell/window/sdl_key_table.h"
#include "shell/window/sdl_window_settings.h"
#include "shell/window/sdl_window_view.h"

namespace krast {

// Window thread only, but ReplayProgressed and the getters marked any thread.
class WindowOverlays {
  public:
    using Clock = std::chrono::steady_clock;

    WindowOverlays(WindowView& view, const MenuBar& menu, WindowSettings& settings, KeyTable& keys)
        : view_(view), menu_(menu), settings_(settings), keys_(keys) {}

    // Before the loop runs: how far a continue's replay has come (nothing: no bar), and the timeline.
    void SetReplayProgressSource(std::function<std::optional<ReplayProgress>()> source) {
        replayProgressSource_ = std::move(source);
    }
    void AttachTheatre(Theatre* theatre) { timelineBar_.Attach(theatre); }
    // Before the loop runs: the game kept to continue, while the title waits and Continue would replay it
    // (nothing: no note over the title). Looked at on the window thread.
    void SetKeptGameSource(std::function<std::optional<KeptGameNote>()> source) {
        keptGameSource_ = std::move(source);
    }
    // Whether `key` is the one the note over the title offers to continue with, the note being shown.
    bool IsContinueKey(const SDL_KeyboardEvent& key) const;
    // Any thread: the replay has come further; true when the loop is to be woken for it.
    bool ReplayProgressed() { return !replayProgressed_.exchange(true); }

    // F1 opens the help; while a box is open it takes every key but Ctrl+Q (the game gets none of
    // them), and the key that closes it is ignored until it is let go. True: the key was the boxes'.
    bool HandleKey(const SDL_KeyboardEvent& key);
    void OpenHelp();
    void OpenKeyBindingScreen();
    // File > Continue with games kept: the box listing `labels`; `chosen` is called with the index of the
    // one chosen.
    void OpenKeptGames(std::vector<std::string> labels, std::function<void(size_t)> chosen);
    bool BoxShown() const { return helpShown_ || bindingScreenShown_ || keptGamesShown_; }

    // While a demo is watched its masks are the game's keys, so these keys move the timeline instead.
    enum class TimelineKeyUse { NotOne, Moved, Rewind };
    TimelineKeyUse HandleTimelineKey(const SDL_KeyboardEvent& key);
    TimelineBar& Timeline() { return timelineBar_; }
    const TimelineBar& Timeline() const { return timelineBar_; }
    // Any thread may post a notice (NoticeBar::Post).
    NoticeBar& Notices() { return notices_; }
    const NoticeBar& Notices() const { return notices_; }

    // At each look of the loop: the bar of a long continue comes, moves on and goes away; the timeline
    // follows the demo while it is shown, and goes when it hides. True: the window is to be drawn.
    bool Moving(Clock::time_point now);
    // What Present draws over the picture, if anything: a box, else the replay's bar, else the timeline,
    // else the note of the game kept to continue; and a notice over it.
    WindowOverlay Choose(MessageLanguage language);

    // Any thread.
    bool HelpShown() const { return helpShown_.load(); }
    bool KeyBindingScreenShown() const { return bindingScreenShown_.load(); }

  private:
    void DrawBox(const ScaledPainter& painter, int top, int width, int height,
                 MessageLanguage language) const;

    WindowView& view_;
    const MenuBar& menu_;
    WindowSettings& settings_;
    KeyTable& keys_;

    std::atomic<bool> helpShown_{false}, bindingScreenShown_{false}, keptGamesShown_{false};
    KeptGamesBox keptGames_;
    std::function<void(size_t)> keptGameChosen_;
    KeyBindingScreen bindingScreen_;
    SDL_Keycode swallowed_ = SDLK_UNKNOWN;  // the key that closed a box: ignored until let go
    std::function<std::optional<ReplayProgress>()> replayProgressSource_;
    std::atomic<bool> replayProgressed_{false};
    bool replayBarShown_ = false;
    TimelineBar timelineBar_;
    bool timelineShown_ = false;
    NoticeBar notices_;
    std::function<std::optional<KeptGameNote>()> keptGameSource_;
    bool continueNoteShown_ = false;
};

}  // namespace krast
