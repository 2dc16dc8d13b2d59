// Pictures for the screen tests whose every pixel tells where it came from.
#pragma once

#include <cstddef>

#include "screen/back_buffer.h"
#include "screen/primitives.h"

namespace krast::test {

// Pixel (x, y) of picture `which` is which << 20 | y << 10 | x, never black and never a palette colour.
inline Picture CoordinatePicture(int which, int width, int height) {
    Picture picture{width, height, std::vector<Pixel>(static_cast<std::size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.pixels[y * width + x] = Pixel(which) << 20 | Pixel(y) << 10 | Pixel(x);
    }
    return picture;
}

inline Pictures CoordinatePictures() {
    return {CoordinatePicture(1, 128, 64), CoordinatePicture(2, 190, 30), CoordinatePicture(3, 128, 512),
            CoordinatePicture(4, 41, 89)};
}

constexpr Pixel kUntouched = 0x123456;

// A screen over `pictures` whose every pixel is kUntouched.
inline Screen ScreenOver(const Pictures& pictures) {
    Screen screen;
    screen.pictures = &pictures;
    BeforeDrawing(screen, 0, 0, kScreenWidth, kScreenHeight).All().fill(kUntouched);
    return screen;
}

// True when the w by h area of the buffer at (x, y) holds the area of `picture` at (sx, sy).
inline bool HoldsCopy(const Screen& screen, int x, int y, const Picture& picture, int sx, int sy, int w,
                      int h) {
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            if (screen.Buffer().At(x + col, y + row) != picture.At(sx + col, sy + row)) return false;
        }
    }
    return true;
}

}  // namespace krast::test
