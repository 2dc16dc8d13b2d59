// The player's settings as the window applies them, and saving them.
#include "shell/window/sdl_window_settings.h"

#include <algorithm>

namespace krast {

// Applies the player's settings to the window, menu, sound and keys, and gathers them again for
// saving. After Apply, scaling, volume and fullscreen live in atomics and the sound switch in
// sounds_, so their copies in settings_ go stale and Current overwrites them. Of the methods that
// change a setting only KeysChanged calls Save; after the others it is the caller's to do.
void WindowSettings::Apply(const WindowStart& start) {
    settings_ = start.settings;
    languageThisRun_ = start.languageThisRun;
    // This run's language comes before the saved one, and that before the system's.
    // settings_.language is left alone, so Current does not pass on a choice made for one run.
    language_ = languageThisRun_.value_or(settings_.language.value_or(start.systemLanguage));
    menu_.SetLanguage(language_);
    scaleMode_ = settings_.scaling;
    speech_ = start.speechThisRun ? SpeechAloud::Always : settings_.speechAloud;
    sounds_.SetSoundOn(settings_.soundOn);
    SetVolume(settings_.volumePercent);
    keys_.Rebuild(settings_.keys);
    SDL_Window* window = view_.Window();
    if (settings_.windowWidth > 0 && settings_.windowHeight > 0) {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &usable) == 0) {
            // A saved width of 1600 on a display with 1280 usable becomes 1280, if kMinWindowWidth
            // is no more than that; a narrower display does not push the limit below the minimum.
            SDL_SetWindowSize(window, std::min(settings_.windowWidth, std::max(usable.w, kMinWindowWidth)),
                              std::min(settings_.windowHeight, std::max(usable.h, kMinWindowHeight)));
        }
        int width = 0, height = 0;
        SDL_GetWindowSize(window, &width, &height);
        // KeepOnScreen measures with the view's layout, so the new size has to be there before it
        // is called.
        view_.SetLayout(ScaledLayout(width, height, scaleMode_));
        view_.KeepOnScreen();
        view_.Resize(width, height, scaleMode_);
    } else {
        // The minimum size stands in when the display's bounds cannot be had.
        SDL_Rect usable{0, 0, kMinWindowWidth, kMinWindowHeight};
        SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &usable);
        const WindowSize first = FirstWindowSize(usable.w, usable.h);
        SDL_SetWindowSize(window, first.width, first.height);
        int width = 0, height = 0;
        SDL_GetWindowSize(window, &width, &height);
        view_.KeepOnScreen();
        view_.Resize(width, height, scaleMode_);
    }
    // Last, because ToggleFullscreen notes the view's size and place as those to come back to, and
    // they must be the windowed ones set above.
    if (settings_.fullscreen) ToggleFullscreen();
}

Settings WindowSettings::Current() const {
    Settings s = settings_;
    s.scaling = scaleMode_;
    s.fullscreen = fullscreen_;
    s.soundOn = sounds_.SoundOn();
    s.volumePercent = volumePercent_;
    int x = 0, y = 0;
    // In fullscreen the window's own size is the display's, so the noted one is given: an 800x600
    // window gone fullscreen is still saved as 800x600.
    if (fullscreen_) {
        s.windowWidth = windowedWidth_;
        s.windowHeight = windowedHeight_;
        x = windowedX_;
        y = windowedY_;
    } else {
        SDL_GetWindowSize(view_.Window(), &s.windowWidth, &s.windowHeight);
        view_.PlaceToCreateAt(&x, &y);
    }
    s.windowX = x;
    s.windowY = y;
    return s;
}

void WindowSettings::Save() const {
    if (observer_) observer_(Current());
}

void WindowSettings::ToggleScaling() {
    SetScaling(NextScaleMode(scaleMode_));
}

void WindowSettings::SetScaling(ScaleMode mode) {
    scaleMode_ = mode;
    view_.Resize(view_.Width(), view_.Height(), scaleMode_);
}

void WindowSettings::ToggleFullscreen() {
    const bool on = !fullscreen_;
    if (on) {
        windowedWidth_ = view_.Width();
        windowedHeight_ = view_.Height();
        view_.PlaceToCreateAt(&windowedX_, &windowedY_);
    }
    SDL_Window* window = view_.Window();
    // A refused switch returns before fullscreen_ or the menu bar changes, so both still fit the
    // window.
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    fullscreen_ = on;
    // Before Resize, which lays the picture out by whether the bar lies over it.
    view_.SetBarOverPicture(on);
    if (!on) SDL_SetWindowSize(window, windowedWidth_, windowedHeight_);  // not every desktop restores it
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    view_.Resize(width, height, scaleMode_);
}

void WindowSettings::SetViewSize(ViewSize size) {
    if (fullscreen_) ToggleFullscreen();  // the two sizes are windows
    const WindowLayout layout = LayoutFor(size);
    view_.SetLayout(layout);
    SDL_SetWindowSize(view_.Window(), layout.width, layout.height);
    view_.KeepOnScreen();
    int width = 0, height = 0;
    SDL_GetWindowSize(view_.Window(), &width, &height);
    view_.Resize(width, height, scaleMode_);
}

// Chosen in the menu, the language is the player's from now on (a --language of this run gives way).
void WindowSettings::SetLanguage(MessageLanguage language) {
    settings_.language = language;
    languageThisRun_.reset();
    language_ = language;
    menu_.SetLanguage(language);
    view_.Invalidate();
}

void WindowSettings::SetVolume(int percent) {
    volumePercent_ = percent;
    output_.SetVolume(percent);
}

void WindowSettings::SetSpeechAloud(SpeechAloud aloud) {
    settings_.speechAloud = aloud;
    speech_ = aloud;
}

void WindowSettings::KeysChanged() {
    keys_.Rebuild(settings_.keys);
    Save();
}

bool WindowSettings::TellAboutHelp() {
    if (settings_.toldAboutHelp) return false;
    // Set in memory only; the observer gets it with the next Save.
    settings_.toldAboutHelp = true;
    return true;
}

}  // namespace krast
