// The window's two sizes and how the menu bar and the picture are composed in it.
#pragma once

#include "screen/back_buffer.h"
#include "shell/canvas.h"
#include "shell/menu_bar.h"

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

// The whole window: bar (with an open drop-down over the picture) and the picture scaled by
// pixel replication.
void ComposeWindow(Canvas& canvas, const WindowLayout& layout, const BackBuffer& picture, const MenuBar& menu,
                   bool soundOn);

}  // namespace krast
