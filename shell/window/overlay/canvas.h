// A window-sized picture the window is composed in, with drawing scaled by a whole factor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "screen/back_buffer.h"

namespace krast {

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;  // row by row, 0x00RRGGBB

    void Resize(int w, int h) {
        width = w;
        height = h;
        pixels.assign(static_cast<std::size_t>(w) * h, 0);
    }
    Pixel At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    void FillRect(int x, int y, int w, int h, Pixel colour);
};

// Draws in logical pixels, each `scale` by `scale` canvas pixels.
struct ScaledPainter {
    Canvas& canvas;
    int scale = 1;

    void Fill(int x, int y, int w, int h, Pixel colour) const {
        canvas.FillRect(x * scale, y * scale, w * scale, h * scale, colour);
    }
    void Dot(int x, int y, Pixel colour) const { Fill(x, y, 1, 1, colour); }
};

}  // namespace krast
