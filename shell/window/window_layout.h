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
    int pictureLeft = 0;       // a window of any other size centres the picture
    bool barTakesRoom = true;  // false: the picture lies under the bar's room too (fullscreen)
};

WindowLayout LayoutFor(ViewSize size);

// Fit fills as much of the area under the bar as the picture's shape allows, centred on black; Stretch
// fills the whole area (as Enlarge stretches); Integer uses the largest whole factor that fits, centred
// on black. In Fit and Stretch the two menu sizes give exactly their own layouts.
enum class ScaleMode { Stretch, Integer, Fit };
// F10 goes round them: Fit, Integer, Stretch.
ScaleMode NextScaleMode(ScaleMode mode);

// The smallest window inside: the bar and the picture 1:1.
constexpr int kMinWindowWidth = kScreenWidth;
constexpr int kMinWindowHeight = MenuBar::kHeight + kScreenHeight;

// The layout of a window inside of `width` by `height`. The bar's scale is the largest whole factor
// at which the smallest window fits (1 to 3). `barShown` false (fullscreen): the picture takes the
// room of the bar too, and the bar, when it is asked for, is drawn over the picture.
WindowLayout ScaledLayout(int width, int height, ScaleMode mode, bool barShown = true);

// The first window's inside, without a saved size: the picture at the largest whole factor whose window
// fits three quarters of the screen's work area (`usableWidth` by `usableHeight`), at least 1:1.
struct WindowSize {
    int width, height;
    bool operator==(const WindowSize&) const = default;
};
WindowSize FirstWindowSize(int usableWidth, int usableHeight);

// Drawn over the picture and under the menus by the window itself (help, key settings): in logical
// pixels, given the logical size of the window's room below the bar and where that room starts.
using WindowOverlay = std::function<void(const ScaledPainter& painter, int top, int width, int height)>;

// The whole window: bar (with an open drop-down over the picture and any overlay) and the picture
// scaled by pixel replication. A layout without the bar draws it only when `barShown`.
void ComposeWindow(Canvas& canvas, const WindowLayout& layout, const BackBuffer& picture, const MenuBar& menu,
                   const MenuChecks& checks, const WindowOverlay& overlay = {}, bool barShown = true);

}  // namespace krast
