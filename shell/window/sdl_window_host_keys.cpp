// The WindowHost's events, and the keys the window keeps for itself: the menu's, its commands, and the
// comforts (any size with crisp pixels, fullscreen, screenshots); the rest reach the game.
#include <cstdio>
#include <ctime>

#include "shell/window/overlay/title_notes.h"
#include "shell/window/overlay/window_texts.h"
#include "shell/window/sdl_window_host.h"

namespace krast {

namespace {

// Sorts SDL events into the window's own actions and the game's held keys. HandleEvent takes each
// event: mouse events are scaled down for the timeline bar and the menu, pad events become a mask
// in heldKeys_, and keys go through HandleKey, a chain of steps where the first to take a key ends
// its way and the last sets it held in keyTable_. Menu clicks and menu keys meet in
// HandleMenuResult, which lets RunCommand act only if CanAct allows it; some keys call RunCommand
// directly. Handlers for drops, Continue, Escape and rewinding return a note that goes to Notify.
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
                // SDL's letter keycodes run from 'a' to 'z' without a gap, so the distance from
                // SDLK_a picks the capital: SDLK_c is 2 on, giving 'C'.
                menuKey.letter = static_cast<char>('A' + (key.sym - SDLK_a));
            } else if (key.sym >= SDLK_0 && key.sym <= SDLK_9) {
                menuKey.kind = MenuKey::Letter;
                // A digit's keycode is its ASCII character, so SDLK_5 is already '5'.
                menuKey.letter = static_cast<char>(key.sym);
            }
    }
    return menuKey;
}

// Ctrl with A (around), V (in view), M (the map: the stairway and the key seen) or I (the status): never a
// game key, since Ctrl is the window's.
Question QuestionOfKey(const SDL_Keysym& key) {
    // Alt or the GUI key beside Ctrl makes it another chord: Ctrl+Alt+A is no question and goes on
    // to the menu. Shift is not looked at, so Ctrl+Shift+A still asks.
    if (!(key.mod & KMOD_CTRL) || (key.mod & (KMOD_ALT | KMOD_GUI))) return Question::None;
    switch (key.sym) {
        case SDLK_a:
            return Question::Around;
        case SDLK_v:
            return Question::InView;
        case SDLK_m:
            return Question::Landmarks;
        case SDLK_i:
            return Question::Status;
        default:
            return Question::None;
    }
}

}  // namespace

void WindowHost::HandleEvent(const SDL_Event& event) {
    if (wake_.Take(event)) return;  // what it woke the loop for is looked at after the events
    const WindowLayout& layout = view_.Layout();
    // The mouse comes in window pixels, while the menu and the timeline count in units of scale
    // pixels: at scale 3, x = 100 is unit 33.
    const int scale = layout.scale;
    TimelineBar& timeline = overlays_->Timeline();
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
                // The timeline is offered the click before the menu, but only with no menu open
                // and no box shown, since either may lie over it. A click it takes must not reach
                // the menu as well.
                if (!menu_.IsOpen() && !overlays_->BoxShown() &&
                    timeline.PointerDown(x, y, MenuBar::kHeight, layout.width / scale,
                                         layout.height / scale - MenuBar::kHeight,
                                         std::chrono::steady_clock::now())) {
                    view_.Invalidate();
                    return;
                }
                HandleMenuResult(menu_.MouseDown(x, y));
            }
            return;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                // Told of each left release, whatever is open by now, so a press the timeline took
                // ends wherever the button comes up. The menu hears of the same release.
                timeline.PointerUp();
                HandleMenuResult(menu_.MouseUp(event.button.x / scale, event.button.y / scale));
            }
            return;
        case SDL_DROPFILE:
            if (event.drop.file) {
                if (dropHandler_) Notify(dropHandler_(event.drop.file));
                // SDL allocates the path and leaves freeing it to the receiver. It is freed after
                // the handler has read it, and also when no handler is set.
                SDL_free(event.drop.file);
            }
            return;
        case SDL_MOUSEMOTION:
            // Compared in window pixels, so the bar's height is scaled up here instead of the
            // pointer being scaled down.
            AskForBar(event.motion.y < MenuBar::kHeight * scale);
            if (menu_.MouseMove(event.motion.x / scale, event.motion.y / scale)) view_.Invalidate();
            timeline.PointerMoved(event.motion.x / scale, event.motion.y / scale, MenuBar::kHeight,
                                  layout.width / scale, layout.height / scale - MenuBar::kHeight,
                                  std::chrono::steady_clock::now());
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                keyTable_.ReleaseAll();  // key-ups that go to another window would leave keys held
                fastForward_ = false;    // and F5's would leave a demo fast-forwarding
                pads_.ReleaseAll();
                menu_.Close();
                altHeld_ = barAskedFor_ = false;  // Alt+Tab's release goes to the other window
            }
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED) view_.Invalidate();
            // SDL sends this one for sizes set by the program as well as by the user, so both come
            // through the same Resize.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                view_.Resize(event.window.data1, event.window.data2, settings_->Scaling());
            return;
        default:  // a pad holds no game key while a box is over the picture
            // The event goes to pads_ before the box is looked at, so the state of the pads stays
            // current while the game is given a mask of 0.
            if (pads_.HandleEvent(event)) heldKeys_.SetPadMask(overlays_->BoxShown() ? 0 : pads_.Mask());
            break;
    }
}

// Called for each mouse motion, so it acts only when the pointer crosses the bar's lower edge. A
// redraw is needed only where the bar covers the picture.
void WindowHost::AskForBar(bool pointerAtTop) {
    if (pointerAtTop == barAskedFor_) return;
    barAskedFor_ = pointerAtTop;
    if (view_.BarOverPicture()) view_.Invalidate();
}

// The order of the steps is the rule here. Those above the key-up check see releases too, and a
// release they take never reaches keyTable_, so they may take only releases of keys that cannot be
// held there.
void WindowHost::HandleKey(const SDL_KeyboardEvent& key) {
    if (key.keysym.sym == SDLK_LALT || key.keysym.sym == SDLK_RALT) {
        altHeld_ = key.type == SDL_KEYDOWN;  // and the key goes on as before
        if (view_.BarOverPicture()) view_.Invalidate();
    }
    if (overlays_->HandleKey(key)) return;
    if (key.keysym.sym == SDLK_F5 || key.keysym.sym == SDLK_BACKQUOTE) {
        fastForward_ = key.type == SDL_KEYDOWN;  // fast-forwards a demo being watched
        return;
    }
    if (HandleComfortKey(key)) return;
    if (overlays_->IsContinueKey(key)) {  // a key of no game key: its release needs nothing
        // Only the first press asks; repeats and the release are taken without acting, so holding
        // the key does not ask again.
        if (key.type == SDL_KEYDOWN && !key.repeat && continueHandler_) Notify(continueHandler_());
        view_.Invalidate();
        return;
    }
    switch (overlays_->HandleTimelineKey(key)) {
        case WindowOverlays::TimelineKeyUse::Rewind:
            RunCommand(MenuCommand::Rewind);  // outside a demo too
            return;
        case WindowOverlays::TimelineKeyUse::Moved:
            return;
        case WindowOverlays::TimelineKeyUse::NotOne:
            break;
    }
    if (key.type == SDL_KEYUP) {  // a release always reaches the flags, so no key stays held
        keyTable_.Set(key.keysym.sym, false);
        // Every step below sees presses only, repeats among them, which is why they test
        // key.repeat but not the type.
        return;
    }
    // Ctrl+Q quits at any time, before the menu or the game sees the key.
    if (key.keysym.sym == SDLK_q && (key.keysym.mod & KMOD_CTRL)) {
        RunCommand(MenuCommand::Quit);
        return;
    }
    // Stands before the menu and the game so that Ctrl+A is not also taken as the letter A. The
    // key is used up even on a repeat or with no handler set.
    if (const Question question = QuestionOfKey(key.keysym); question != Question::None) {
        if (!key.repeat && questionHandler_) questionHandler_(question);
        return;
    }
    const MenuKey menuKey = MenuKeyOf(key.keysym);
    // A closed menu is offered only keys pressed with Alt; an open one is offered every key that
    // gets this far. What it does not consume goes on to the game.
    if (menu_.IsOpen() || menuKey.alt) {
        const MenuResult result = menu_.Key(menuKey);
        if (result.consumed) {
            HandleMenuResult(result);
            return;
        }
    }
    // The handler does not use the key up: Escape is still set in keyTable_ below.
    if (key.keysym.sym == SDLK_ESCAPE && !key.repeat && escapeHandler_) Notify(escapeHandler_());
    keyTable_.Set(key.keysym.sym, true);
}

// F10 goes round the scalings (fit, sharp, stretched), F11 or Alt+Enter fullscreen, F12 takes a screenshot.
// None of them is a game key; a held key's repeats do nothing.
bool WindowHost::HandleComfortKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    const bool altEnter = (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT);
    // Enter may have gone down before Alt and so be held in keyTable_; taking its release here
    // would leave it held.
    if (altEnter && key.type == SDL_KEYUP) return false;  // Enter's release reaches the flags
    if (!altEnter && sym != SDLK_F10 && sym != SDLK_F11 && sym != SDLK_F12) return false;
    // True without acting keeps the releases and repeats of F10 to F12 from the later steps.
    if (key.type != SDL_KEYDOWN || key.repeat) return true;
    if (sym == SDLK_F10) {
        settings_->ToggleScaling();
        settings_->Save();
    } else if (sym == SDLK_F12) {
        TakeScreenshot();
    } else {
        settings_->ToggleFullscreen();
        settings_->Save();
    }
    return true;
}

// Mouse clicks come here consumed or not, so each part is tested by itself: opening a menu may
// only redraw, with no command to run.
void WindowHost::HandleMenuResult(const MenuResult& result) {
    if (result.consumed) view_.Invalidate();
    if (result.command && CanAct(*result.command, Checks())) RunCommand(*result.command);  // greyed: nothing
}

// Each command ends in a redraw, and all but Quit in a save, even those that change no setting. A
// new case that changes one needs no save of its own.
void WindowHost::RunCommand(MenuCommand command) {
    TimelineBar& timeline = overlays_->Timeline();
    switch (command) {
        case MenuCommand::Quit:
            quit_ = true;
            break;
        case MenuCommand::Enlarge:
            settings_->SetViewSize(ViewSize::Enlarged);
            break;
        case MenuCommand::Shrink:
            settings_->SetViewSize(ViewSize::Normal);
            break;
        case MenuCommand::Sound:
            sounds_->SetSoundOn(!sounds_->SoundOn());
            break;
        case MenuCommand::Continue:
            // Without a list handler the list counts as empty, and Continue goes straight to
            // continueHandler_. Otherwise the choice is made later in the box, so the callback
            // captures this and no local of RunCommand.
            if (std::vector<std::string> kept =
                    keptGamesList_ ? keptGamesList_() : std::vector<std::string>();
                !kept.empty()) {
                overlays_->OpenKeptGames(std::move(kept), [this](size_t chosen) {
                    Notify(keptGameChoose_ ? keptGameChoose_(chosen) : "");
                });
            } else {
                Notify(continueHandler_ ? continueHandler_() : "");
            }
            break;
        case MenuCommand::Fit:
            settings_->SetScaling(ScaleMode::Fit);
            break;
        case MenuCommand::Sharp:
            settings_->SetScaling(ScaleMode::Integer);
            break;
        case MenuCommand::Stretched:
            settings_->SetScaling(ScaleMode::Stretch);
            break;
        case MenuCommand::KeyBindings:
            overlays_->OpenKeyBindingScreen();
            break;
        case MenuCommand::Help:
            overlays_->OpenHelp();
            break;
        case MenuCommand::Rewind:
            // The timeline has the first say; rewindHandler_ is called only when Press returns
            // false, so one command never does both.
            if (!timeline.Press(TimelineCommand::BackJump, std::chrono::steady_clock::now()) &&
                rewindHandler_)
                Notify(rewindHandler_());
            break;
        case MenuCommand::TakeOver:
            // There is no handler to fall back on here, so a press the timeline refuses is
            // answered with a note.
            if (!timeline.Press(TimelineCommand::TakeOver, std::chrono::steady_clock::now()))
                Notify(TitleNoteText(TitleNote::NothingToTakeOver, Language()));
            break;
        case MenuCommand::English:
            // A switch rather than a choice: picked while English is on, it goes to Japanese, and
            // from any other language to English.
            settings_->SetLanguage(Language() == MessageLanguage::English ? MessageLanguage::Japanese
                                                                          : MessageLanguage::English);
            break;
        case MenuCommand::Volume25:
            settings_->SetVolume(25);
            break;
        case MenuCommand::Volume50:
            settings_->SetVolume(50);
            break;
        case MenuCommand::Volume75:
            settings_->SetVolume(75);
            break;
        case MenuCommand::Volume100:
            settings_->SetVolume(100);
            break;
        case MenuCommand::SpeechWithScreenReader:
            settings_->SetSpeechAloud(SpeechAloud::WithScreenReader);
            break;
        case MenuCommand::SpeechAlways:
            settings_->SetSpeechAloud(SpeechAloud::Always);
            break;
        case MenuCommand::SpeechNever:
            settings_->SetSpeechAloud(SpeechAloud::Never);
            break;
    }
    view_.Invalidate();
    if (command != MenuCommand::Quit) settings_->Save();
}

// An empty path means failure, with the reason in error. Standard error hears only of a failure,
// while the note is shown either way, in the current language.
void WindowHost::TakeScreenshot() {
    std::string error;
    const auto path = SaveScreenshot(view_.Shown(), PicturesFolder(), std::time(nullptr), &error);
    if (!path) std::fprintf(stderr, "krast: cannot save the screenshot: %s\n", error.c_str());
    Notify(" - " + ScreenshotNote(path, error, Language()));
}

}  // namespace krast
