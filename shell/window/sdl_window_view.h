// The window on the screen and what it shows: the frame handed over by the game, composed with the menu
// bar and any box over the picture, scaled to the window's size and presented.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>

#include "screen/back_buffer.h"
#include "shell/window/frame_exchange.h"
#include "shell/window/overlay/canvas.h"
#include "shell/window/overlay/menu_bar.h"
#include "shell/window/window_layout.h"

namespace krast {

// Window thread only, but for the figures marked any thread. The game thread reaches it only through
// the FrameExchange that TakeFrame takes from.
class WindowView {
  public:
    WindowView() = default;
    WindowView(const WindowView&) = delete;
    WindowView& operator=(const WindowView&) = delete;
    ~WindowView() { Close(); }
    // The window goes, before SDL quits.
    void Close();

    // Creates the window (resizable, no smaller than the bar and the picture 1:1) and its renderer;
    // false when SDL cannot, SDL_GetError saying why.
    bool Create(const char* title, int x, int y, int width, int height);
    SDL_Window* Window() const { return window_; }

    const WindowLayout& Layout() const { return layout_; }
    void SetLayout(const WindowLayout& layout) { layout_ = layout; }
    // The window's inside is now `width` by `height`: the layout, and a texture of that size.
    void Resize(int width, int height, ScaleMode mode);
    // Fullscreen: the picture takes the bar's room too, and the bar shows only when asked for.
    void SetBarOverPicture(bool over) { barOverPicture_ = over; }
    bool BarOverPicture() const { return barOverPicture_; }
    // The window moves back onto the screen if growing pushed it off the bottom or right.
    void KeepOnScreen();
    // The place to give SDL_CreateWindow at the next start for the window to be where it is now.
    void PlaceToCreateAt(int* x, int* y) const;

    // Takes the frame the game handed over, if any; true when it is the first frame shown.
    bool TakeFrame(FrameExchange& frames);
    const BackBuffer& Shown() const { return shown_; }  // the frame on the window

    // The window is drawn again at the loop's next look (or now, by Present).
    void Invalidate() { needsPresent_ = true; }
    bool NeedsPresent() const { return needsPresent_; }
    // The one place the window is drawn; `barShown` draws a bar over the picture (BarOverPicture).
    void Present(const MenuBar& menu, const MenuChecks& checks, const WindowOverlay& overlay,
                 bool barShown = false);
    // The picture last presented, as the window shows it.
    bool ReadPresentedFrame(Canvas* frame);

    // Any thread, for tests and figures.
    uint64_t FramesPresented() const { return framesPresented_.load(); }
    int Width() const { return width_.load(); }
    int Height() const { return height_.load(); }
    int MenuScale() const { return menuScale_.load(); }

  private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    WindowLayout layout_ = LayoutFor(ViewSize::Normal);
    BackBuffer shown_;
    BackBuffer incoming_;  // the frame being taken over
    bool anyFrameShown_ = false;
    Canvas canvas_;
    bool needsPresent_ = true;
    bool barOverPicture_ = false;
    std::atomic<uint64_t> framesPresented_{0};  // after the first frame from the game
    std::atomic<int> width_{0}, height_{0}, menuScale_{1};
};

}  // namespace krast
