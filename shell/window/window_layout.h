// Where the menu bar and the picture go in the window, at its two menu sizes or any other, and composing it.
#pragma once

#include <functional>

#include "screen/back_buffer.h"
#include "shell/window/overlay/canvas.h"
#include "shell/window/overlay/menu_bar.h"

namespace krast {

enum class ViewSize { Normal, Enlarged };

// Normal: the picture 1:1 under the bar. Enlarged: everything doubled in width, the picture stretched
// to 640 by 432. The window is sized to show the whole bar and the whole picture.
struct WindowLayout {
    int scale;          // of the menu bar
    int width, height;  // the window's inside
    int pictureTop;
    int pictureWidth, pictureHeight;
    int pictureLeft = 0;  // a window of any other size centres the picture
};

WindowLayout LayoutFor(ViewSize size);

// Stretch fills the whole area under the bar (as Enlarge stretches); Integer uses the largest whole
// factor that fits, centred on black.
enum class ScaleMode { Stretch, Integer };

// The smallest window inside: the bar and the picture 1:1.
constexpr int kMinWindowWidth = kScreenWidth;
constexpr int kMinWindowHeight = MenuBar::kHeight + kScreenHeight;

// The layout of a window inside of `width` by `height`. The bar's scale is the largest whole factor
// at which the smallest window fits (1 to 3); the two menu sizes give exactly their own layouts in
// Stretch mode.
WindowLayout ScaledLayout(int width, int height, ScaleMode mode);

// Drawn over the picture and under the menus by the window itself (help, key settings): in logical
// pixels, given the logical size of the window's room below the bar and where that room starts.
using WindowOverlay = std::function<void(const ScaledPainter& painter, int top, int width, int height)>;

// The whole window: bar (with an open drop-down over the picture and any overlay) and the picture
// scaled by pixel replication.
void ComposeWindow(Canvas& canvas, const WindowLayout& layout, const BackBuffer& picture, const MenuBar& menu,
                   const MenuChecks& checks, const WindowOverlay& overlay = {});

}  // namespace krast
