// The WindowHost methods for the window's comforts: any size with crisp pixels, fullscreen, game pads,
// screenshots.
#include <cstdio>
#include <ctime>

#include "shell/window/sdl_window_host.h"

namespace krast {

// F10 switches stretched and sharp scaling, F11 or Alt+Enter fullscreen, F12 takes a screenshot. None
// of them is a game key; a held key's repeats do nothing.
bool WindowHost::HandleComfortKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    const bool altEnter = (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT);
    if (altEnter && key.type == SDL_KEYUP) return false;  // Enter's release reaches the flags
    if (!altEnter && sym != SDLK_F10 && sym != SDLK_F11 && sym != SDLK_F12) return false;
    if (key.type != SDL_KEYDOWN || key.repeat) return true;
    if (sym == SDLK_F10) {
        ToggleScaling();
        SaveSettings();
    } else if (sym == SDLK_F12) {
        TakeScreenshot();
    } else {
        ToggleFullscreen();
        SaveSettings();
    }
    return true;
}

void WindowHost::HandleResize(int width, int height) {
    windowWidth_ = width;
    windowHeight_ = height;
    layout_ = ScaledLayout(width, height, scaleMode_);
    menuScale_ = layout_.scale;
    int textureWidth = 0, textureHeight = 0;
    if (texture_) SDL_QueryTexture(texture_, nullptr, nullptr, &textureWidth, &textureHeight);
    if (textureWidth != width || textureHeight != height) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    }
    needsPresent_ = true;
}

// Borderless on the whole display the window is on; back to the size it had.
void WindowHost::ToggleFullscreen() {
    const bool on = !fullscreen_;
    if (on) {
        windowedWidth_ = windowWidth_;
        windowedHeight_ = windowHeight_;
        PlaceToCreateAt(&windowedX_, &windowedY_);
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    fullscreen_ = on;
    if (!on) SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);  // not every desktop restores it
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    HandleResize(width, height);
}

void WindowHost::TakeScreenshot() {
    std::string error;
    const auto path = SaveScreenshot(shown_, PicturesFolder(), std::time(nullptr), &error);
    const std::string note = path ? " - screenshot saved to " + *path : " - no screenshot: " + error;
    if (!path) std::fprintf(stderr, "krast: cannot save the screenshot: %s\n", error.c_str());
    titleFlash_.Show(kWindowTitle + note, std::chrono::steady_clock::now());
    UpdateTitle();
}

// A screenshot's note for a moment, else the title with the demo's note.
void WindowHost::UpdateTitle() {
    std::lock_guard lock(titleMutex_);
    const std::string title = titleFlash_.Title().empty() ? kWindowTitle + titleNote_ : titleFlash_.Title();
    SDL_SetWindowTitle(window_, title.c_str());
}

bool WindowHost::ReadPresentedFrame(Canvas* frame) {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
    frame->Resize(width, height);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, frame->pixels.data(),
                                width * static_cast<int>(sizeof(Pixel))) == 0;
}

}  // namespace krast
