// A window-sized picture the window is composed in, with drawing scaled by a whole factor.
#include "shell/window/overlay/canvas.h"

#include <algorithm>

namespace krast {

void Canvas::FillRect(int x, int y, int w, int h, Pixel colour) {
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + w, width), bottom = std::min(y + h, height);
    if (right <= left) return;
    for (int row = top; row < bottom; ++row) {
        std::fill(pixels.begin() + static_cast<std::ptrdiff_t>(row) * width + left,
                  pixels.begin() + static_cast<std::ptrdiff_t>(row) * width + right, colour);
    }
}

}  // namespace krast
