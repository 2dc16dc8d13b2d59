// What the window draws over the picture, and the keys and the pointer that reach it.
#include "shell/window/sdl_window_overlays.h"

#include <algorithm>

#include "shell/window/overlay/help_overlay.h"

namespace krast {

namespace {

// Routes key events to the box that is open and picks what is drawn over the picture. HandleKey
// tries the key binding screen, then the kept games, then the help, and returns true when the key
// goes no further. Choose builds one closure for the next draw and notes which bar or note it
// found; Moving compares those flags with their sources to tell whether another draw is due. What
// changes a box or the timeline here also invalidates the view.
KeyBindingScreen::Press BindingScreenPress(const SDL_Keysym& key) {
    KeyBindingScreen::Press press;
    // The name is filled in for every key, so a press that falls to the default still tells which
    // key it was, with its kind left as Press starts it.
    press.keyName = SDL_GetKeyName(key.sym);
    switch (key.sym) {
        case SDLK_UP:
            press.kind = KeyBindingScreen::Press::Up;
            break;
        case SDLK_DOWN:
            press.kind = KeyBindingScreen::Press::Down;
            break;
        case SDLK_LEFT:
            press.kind = KeyBindingScreen::Press::Left;
            break;
        case SDLK_RIGHT:
            press.kind = KeyBindingScreen::Press::Right;
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            press.kind = KeyBindingScreen::Press::Enter;
            break;
        case SDLK_ESCAPE:
            press.kind = KeyBindingScreen::Press::Escape;
            break;
        case SDLK_DELETE:
        case SDLK_BACKSPACE:
            press.kind = KeyBindingScreen::Press::Delete;
            break;
        default:
            break;
    }
    return press;
}

// A key's command on the timeline, by the name the key settings give it (the page names keys the same).
std::optional<TimelineCommand> TimelineCommandOf(SDL_Keycode key) {
    return TimelineCommandOfKey(SDL_GetKeyName(key));
}

}  // namespace

bool WindowOverlays::HandleKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    const bool down = key.type == SDL_KEYDOWN;
    // Tested before the boxes, so nothing more of the key that closed one gets through. If Escape
    // closes the key binding screen, its repeats end here, its release resets swallowed_ and ends
    // here too, and the next Escape is an ordinary key again.
    if (sym == swallowed_) {
        if (!down) swallowed_ = SDLK_UNKNOWN;
        return true;
    }
    const bool quitKey = sym == SDLK_q && (key.keysym.mod & KMOD_CTRL);
    if (quitKey) return false;
    if (bindingScreenShown_) {
        // Repeats are dropped, so a held key counts as one press. The kept games below do take
        // repeats: an arrow held down there is sent again and again.
        if (!down || key.repeat) return true;  // every game key was let go when it opened
        const auto outcome = bindingScreen_.Key(BindingScreenPress(key.keysym), settings_.Keys());
        if (outcome == KeyBindingScreen::Outcome::BindingsChanged) settings_.KeysChanged();
        if (outcome == KeyBindingScreen::Outcome::Closed) {
            bindingScreenShown_ = false;
            swallowed_ = sym;
        }
        view_.Invalidate();
        return true;
    }
    if (keptGamesShown_) {
        if (!down) return true;  // every game key was let go when it opened
        KeptGamesBox::Key press = KeptGamesBox::Key::Other;
        if (sym == SDLK_UP) press = KeptGamesBox::Key::Up;
        if (sym == SDLK_DOWN) press = KeptGamesBox::Key::Down;
        if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) press = KeptGamesBox::Key::Choose;
        if (sym == SDLK_ESCAPE) press = KeptGamesBox::Key::Close;
        const std::optional<size_t> chosen = keptGames_.Press(press);
        // Press can close the box by itself, so the flag follows IsOpen() rather than the key that
        // was pressed.
        if (!keptGames_.IsOpen()) {
            keptGamesShown_ = false;
            swallowed_ = sym;
        }
        view_.Invalidate();
        // Called last, once the flag is settled: when the choice closed the box, keptGamesShown_
        // is already false inside the callback.
        if (chosen && keptGameChosen_) keptGameChosen_(*chosen);
        return true;
    }
    if (helpShown_) {
        if (!down) return false;  // a release still reaches the flags
        // Any press closes the help, F1 included.
        helpShown_ = false;
        swallowed_ = sym;
        view_.Invalidate();
        return true;
    }
    if (sym != SDLK_F1 || menu_.IsOpen()) return false;
    if (down && !key.repeat) OpenHelp();
    return true;
}

void WindowOverlays::OpenHelp() {
    keys_.ReleaseAll();
    helpShown_ = true;
    view_.Invalidate();
}

void WindowOverlays::OpenKeptGames(std::vector<std::string> labels, std::function<void(size_t)> chosen) {
    keptGames_.Open(std::move(labels));
    // If the list did not open, nothing else is touched: held keys stay held, the help stays up
    // and the earlier callback is kept.
    if (!keptGames_.IsOpen()) return;
    // While this box is open HandleKey takes the releases too, so a key held now would stay down
    // for the game unless it is let go here.
    keys_.ReleaseAll();
    // Left on, the help would come back when the list closes, since HandleKey and DrawBox both
    // look at the list first.
    helpShown_ = false;
    keptGameChosen_ = std::move(chosen);
    keptGamesShown_ = true;
    view_.Invalidate();
}

void WindowOverlays::OpenKeyBindingScreen() {
    keys_.ReleaseAll();
    helpShown_ = false;
    bindingScreen_.Open();
    bindingScreenShown_ = true;
    view_.Invalidate();
}

// F6 rewinds outside a demo too: the caller runs the command.
WindowOverlays::TimelineKeyUse WindowOverlays::HandleTimelineKey(const SDL_KeyboardEvent& key) {
    // Shift is not among the modifiers refused, and repeats are not filtered, so a held timeline
    // key goes on moving it.
    if (key.type != SDL_KEYDOWN || menu_.IsOpen() || (key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)))
        return TimelineKeyUse::NotOne;
    if (key.keysym.sym == SDLK_F6) return TimelineKeyUse::Rewind;
    const std::optional<TimelineCommand> action = TimelineCommandOf(key.keysym.sym);
    // A key with a timeline command is still NotOne when the bar does not take the press, so the
    // caller can use it otherwise.
    if (!action || !timelineBar_.Press(*action, Clock::now())) return TimelineKeyUse::NotOne;
    view_.Invalidate();
    return TimelineKeyUse::Moved;
}

bool WindowOverlays::Moving(Clock::time_point now) {
    // The exchange must stand first: after the ||, it would be skipped while the bar is shown and
    // the flag would stay set. ReplayProgressed would then return false and no longer wake the
    // loop. Two calls between looks give true, then false.
    const bool replay = replayProgressed_.exchange(false) || replayBarShown_;
    // timelineShown_ is from the last Choose, so a bar that has just hidden still gives true once,
    // for the draw that takes it away.
    const bool timeline = timelineShown_ || timelineBar_.Visible(now);
    const bool notice = notices_.Changed(now);
    // Only the note's coming or going counts, not a change in what it says.
    const bool kept = keptGameSource_ && keptGameSource_().has_value() != continueNoteShown_;
    return replay || timeline || notice || kept;
}

bool WindowOverlays::IsContinueKey(const SDL_KeyboardEvent& key) const {
    if (!continueNoteShown_ || BoxShown() || menu_.IsOpen()) return false;
    // Choose words the note with the same call, so the key tested is the key shown. An empty name
    // matches nothing, and the copy gives SDL the terminated string that a string_view does not
    // promise.
    const std::string_view name = ContinueKeyFor(settings_.Keys());
    return !name.empty() && SDL_GetKeyFromName(std::string(name).c_str()) == key.keysym.sym;
}

WindowOverlay WindowOverlays::Choose(MessageLanguage language) {
    const std::optional<ReplayProgress> progress =
        replayProgressSource_ ? replayProgressSource_() : std::optional<ReplayProgress>();
    replayBarShown_ = progress.has_value();
    WindowOverlay overlay;
    if (BoxShown()) {
        overlay = [this, language](const ScaledPainter& painter, int top, int width, int height) {
            DrawBox(painter, top, width, height, language);
        };
    } else if (progress) {
        overlay = [progress, language](const ScaledPainter& painter, int top, int width, int height) {
            DrawReplayProgress(painter, top, width, height, *progress, language);
        };
    }
    // An overlay already set means a box or the replay's bar has the place, so the timeline waits.
    timelineShown_ = !overlay && timelineBar_.Visible(Clock::now());
    if (timelineShown_) {
        overlay = [this, language](const ScaledPainter& painter, int top, int width, int height) {
            timelineBar_.Draw(painter, top, width, height, language);
        };
    }
    const std::optional<KeptGameNote> kept = keptGameSource_ ? keptGameSource_() : std::nullopt;
    // Set even when something else covers the note. Were it false then, Moving would see a
    // difference at every look and keep asking for draws.
    continueNoteShown_ = kept.has_value();
    if (!overlay && kept) {
        overlay = [lines = ContinueNoteLines(*kept, ContinueKeyFor(settings_.Keys()), language)](
                      const ScaledPainter& painter, int top, int width, int height) {
            DrawContinueNote(painter, top, width, height, lines);
        };
    }
    const Clock::time_point now = Clock::now();
    if (notices_.Visible(now)) {
        // Below the timeline's bar while it shows: a notice must not hide where the demo is.
        const int belowBar = timelineShown_ ? TimelineBar::RowsCovered() : 0;
        // The overlay chosen so far moves into the new closure and is drawn first, if there is
        // one. With top 20, height 400 and belowBar 30 the notices get 370 rows from row 50; with
        // height 20 they get 0, not -10.
        overlay = [this, under = std::move(overlay), now, belowBar](const ScaledPainter& painter, int top,
                                                                    int width, int height) {
            if (under) under(painter, top, width, height);
            notices_.Draw(painter, top + belowBar, width, std::max(0, height - belowBar), now);
        };
    }
    return overlay;
}

void WindowOverlays::DrawBox(const ScaledPainter& painter, int top, int width, int height,
                             MessageLanguage language) const {
    if (keptGamesShown_) {
        keptGames_.Draw(painter, top, width, height, language);
    } else if (bindingScreenShown_) {
        bindingScreen_.Draw(painter, top, width, height, settings_.Keys(), language);
    } else if (helpShown_) {
        DrawHelp(painter, top, width, height, settings_.Keys(), language);
    }
}

}  // namespace krast
