// The WindowHost methods for the player's settings: applying and saving them, keys of one's own, the
// language and the volume, Continue, and the boxes drawn over the picture (the help and the key settings).
#include <algorithm>
#include <cstring>

#include "shell/window/help_overlay.h"
#include "shell/window/sdl_window_host.h"
#include "shell/window/title_notes.h"

namespace krast {

namespace {

constexpr std::chrono::seconds kHelpKeyShownFor{10};

KeyBindingScreen::Press BindingScreenPress(const SDL_Keysym& key) {
    KeyBindingScreen::Press press;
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

}  // namespace

// The saved place is kept only when it is on a display; a saved size no larger than the display.
void WindowHost::ApplyStart(const WindowStart& start) {
    settings_ = start.settings;
    languageThisRun_ = start.languageThisRun;
    language_ = languageThisRun_.value_or(settings_.language.value_or(start.systemLanguage));
    menu_.SetLanguage(language_);
    scaleMode_ = settings_.scaling;
    sounds_->SetSoundOn(settings_.soundOn);
    SetVolume(settings_.volumePercent);
    RebuildKeyTable();
    if (settings_.windowWidth > 0 && settings_.windowHeight > 0) {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable) == 0) {
            SDL_SetWindowSize(window_, std::min(settings_.windowWidth, std::max(usable.w, kMinWindowWidth)),
                              std::min(settings_.windowHeight, std::max(usable.h, kMinWindowHeight)));
        }
        int width = 0, height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        layout_ = ScaledLayout(width, height, scaleMode_);
        KeepOnScreen();
        HandleResize(width, height);
    } else {
        SetViewSize(ViewSize::Normal);
    }
    if (settings_.fullscreen) ToggleFullscreen();
    if (start.sayHelpKey) ShowHelpKeyUnlessTold();
}

// Window thread: the first start's hint, once; told once it has been on the screen.
void WindowHost::ShowHelpKeyUnlessTold() {
    if (settings_.toldAboutHelp) return;
    titleFlash_.Show(kWindowTitle + TitleNoteText(TitleNote::HelpKey, language_),
                     std::chrono::steady_clock::now(), kHelpKeyShownFor);
    settings_.toldAboutHelp = true;
    UpdateTitle();
}

Settings WindowHost::CurrentSettings() const {
    Settings s = settings_;
    s.scaling = scaleMode_;
    s.fullscreen = fullscreen_;
    s.soundOn = sounds_->SoundOn();
    s.volumePercent = volumePercent_;
    int x = 0, y = 0;
    if (fullscreen_) {
        s.windowWidth = windowedWidth_;
        s.windowHeight = windowedHeight_;
        x = windowedX_;
        y = windowedY_;
    } else {
        SDL_GetWindowSize(window_, &s.windowWidth, &s.windowHeight);
        PlaceToCreateAt(&x, &y);
    }
    s.windowX = x;
    s.windowY = y;
    return s;
}

// The place to give SDL_CreateWindow at the next start for the window to be where it is now.
// SDL_GetWindowPosition gives the corner of the window's inside, but on X11 a window created at (x, y)
// has the outer corner of its frame there: the desktop puts its title bar and borders below and to the
// right. So the frame is taken off (none without a window manager). On Windows SDL creates a window at
// the inside's corner, as it gives it.
void WindowHost::PlaceToCreateAt(int* x, int* y) const {
    SDL_GetWindowPosition(window_, x, y);
    int top = 0, left = 0;
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0 &&
        SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
        *x -= left;
        *y -= top;
    }
}

void WindowHost::SaveSettings() {
    if (settingsObserver_) settingsObserver_(CurrentSettings());
}

// Each bound key with its game key and slot; a key SDL does not know is left out.
void WindowHost::RebuildKeyTable() {
    keyTable_.clear();
    for (int flag = 0; flag < kKeyFlagCount; ++flag) {
        for (int slot = 0; slot < 2; ++slot) {
            const std::string& name = settings_.keys.keys[flag][slot];
            if (name.empty()) continue;
            const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
            if (key != SDLK_UNKNOWN) keyTable_.emplace_back(key, flag * 2 + slot);
        }
    }
    ReleaseEveryKey();
}

// A game key is held while any of its keys is.
void WindowHost::SetGameKeyboardKey(SDL_Keycode key, bool down) {
    for (const auto& [bound, flagSlot] : keyTable_) {
        if (bound != key) continue;
        const int flag = flagSlot / 2;
        const auto bit = static_cast<uint8_t>(1u << (flagSlot % 2));
        heldSlots_[flag] = down ? (heldSlots_[flag] | bit) : (heldSlots_[flag] & ~bit);
        heldKeys_.SetKeyboardKey(flag, heldSlots_[flag] != 0);
    }
}

void WindowHost::ReleaseEveryKey() {
    heldSlots_ = {};
    heldKeys_.ReleaseAll();
}

void WindowHost::ToggleScaling() {
    scaleMode_ = scaleMode_ == ScaleMode::Stretch ? ScaleMode::Integer : ScaleMode::Stretch;
    HandleResize(windowWidth_, windowHeight_);
}

// Chosen in the menu, the language is the player's from now on (a --language of this run gives way).
void WindowHost::SetLanguage(MessageLanguage language) {
    settings_.language = language;
    languageThisRun_.reset();
    language_ = language;
    menu_.SetLanguage(language);
    needsPresent_ = true;
}

void WindowHost::SetVolume(int percent) {
    volumePercent_ = percent;
    soundOutput_->SetVolume(percent);
}

void WindowHost::ChooseContinue() {
    ShowNote(continueHandler_ ? continueHandler_() : "");
}

void WindowHost::ShowNote(const std::string& note) {
    if (note.empty()) return;
    titleFlash_.Show(kWindowTitle + note, std::chrono::steady_clock::now());
    UpdateTitle();
}

void WindowHost::OpenHelp() {
    ReleaseEveryKey();
    helpShown_ = true;
    needsPresent_ = true;
}

void WindowHost::OpenKeyBindingScreen() {
    ReleaseEveryKey();
    helpShown_ = false;
    bindingScreen_.Open();
    bindingScreenShown_ = true;
    needsPresent_ = true;
}

// F1 opens the help; while a box is open it takes every key but Ctrl+Q (the game gets none of them),
// and the key that closes it is ignored until it is let go.
bool WindowHost::HandleOverlayKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    const bool down = key.type == SDL_KEYDOWN;
    if (sym == swallowed_) {
        if (!down) swallowed_ = SDLK_UNKNOWN;
        return true;
    }
    const bool quitKey = sym == SDLK_q && (key.keysym.mod & KMOD_CTRL);
    if (quitKey) return false;
    if (bindingScreenShown_) {
        if (!down || key.repeat) return true;  // every game key was let go when it opened
        const auto outcome = bindingScreen_.Key(BindingScreenPress(key.keysym), settings_.keys);
        if (outcome == KeyBindingScreen::Outcome::BindingsChanged) {
            RebuildKeyTable();
            SaveSettings();
        }
        if (outcome == KeyBindingScreen::Outcome::Closed) {
            bindingScreenShown_ = false;
            swallowed_ = sym;
        }
        needsPresent_ = true;
        return true;
    }
    if (helpShown_) {
        if (!down) return false;  // a release still reaches the flags
        helpShown_ = false;
        swallowed_ = sym;
        needsPresent_ = true;
        return true;
    }
    if (sym != SDLK_F1 || menu_.IsOpen()) return false;
    if (down && !key.repeat) OpenHelp();
    return true;
}

void WindowHost::DrawOverlay(const ScaledPainter& painter, int top, int width, int height) const {
    if (bindingScreenShown_) {
        bindingScreen_.Draw(painter, top, width, height, settings_.keys, Language());
    } else if (helpShown_) {
        DrawHelp(painter, top, width, height, settings_.keys, Language());
    }
}

}  // namespace krast
