// The window on the screen and what it shows.
#include "shell/window/sdl_window_view.h"

#include <algorithm>
#include <cstring>

namespace krast {

void WindowView::Close() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
}

bool WindowView::Create(const char* title, int x, int y, int width, int height) {
    window_ = SDL_CreateWindow(title, x, y, width, height, SDL_WINDOW_RESIZABLE);
    if (window_) {
        SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
    }
    return renderer_ != nullptr;
}

void WindowView::Resize(int width, int height, ScaleMode mode) {
    width_ = width;
    height_ = height;
    layout_ = ScaledLayout(width, height, mode, !barOverPicture_);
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

void WindowView::KeepOnScreen() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_), &usable) != 0) return;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    const int newX = std::max(usable.x, std::min(x, usable.x + usable.w - layout_.width));
    const int newY = std::max(usable.y, std::min(y, usable.y + usable.h - layout_.height));
    if (newX != x || newY != y) SDL_SetWindowPosition(window_, newX, newY);
}

// SDL_GetWindowPosition gives the corner of the window's inside, but on X11 a window created at (x, y)
// has the outer corner of its frame there: the desktop puts its title bar and borders below and to the
// right. So the frame is taken off (none without a window manager). On Windows SDL creates a window at
// the inside's corner, as it gives it.
void WindowView::PlaceToCreateAt(int* x, int* y) const {
    SDL_GetWindowPosition(window_, x, y);
    int top = 0, left = 0;
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0 &&
        SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
        *x -= left;
        *y -= top;
    }
}

// A frame the same as the one shown is not drawn again: the title screen's waits cost next to nothing.
bool WindowView::TakeFrame(FrameExchange& frames) {
    BackBuffer& incoming = incoming_;
    if (!frames.TakeIfPending(incoming)) return false;
    if (anyFrameShown_ && incoming.Pixels() == shown_.Pixels()) return false;
    shown_ = incoming;
    needsPresent_ = true;
    if (anyFrameShown_) return false;
    anyFrameShown_ = true;
    return true;
}

void WindowView::Present(const MenuBar& menu, const MenuChecks& checks, const WindowOverlay& overlay,
                         bool barShown) {
    ComposeWindow(canvas_, layout_, shown_, menu, checks, overlay, barShown);
    SDL_UpdateTexture(texture_, nullptr, canvas_.pixels.data(),
                      canvas_.width * static_cast<int>(sizeof(Pixel)));
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    needsPresent_ = false;
    if (anyFrameShown_) ++framesPresented_;
}

bool WindowView::ReadPresentedFrame(Canvas* frame) {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
    frame->Resize(width, height);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, frame->pixels.data(),
                                width * static_cast<int>(sizeof(Pixel))) == 0;
}

}  // namespace krast
