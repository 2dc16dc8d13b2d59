// The window at any size: where the menu bar and the picture go, sharp (whole factors) or stretched.
#include "shell/window_scaling.h"

#include <algorithm>

namespace krast {

WindowLayout ScaledLayout(int width, int height, ScaleMode mode) {
    constexpr int kLargestBarScale = 3;  // a bigger bar only takes room from the picture
    width = std::max(width, 1);
    height = std::max(height, 1);
    const int barScale =
        std::clamp(std::min(width / kMinWindowWidth, height / kMinWindowHeight), 1, kLargestBarScale);
    WindowLayout layout{};
    layout.scale = barScale;
    layout.width = width;
    layout.height = height;
    const int barHeight = std::min(MenuBar::kHeight * barScale, height - 1);
    const int areaWidth = width;
    const int areaHeight = height - barHeight;
    if (mode == ScaleMode::Integer && areaWidth >= kScreenWidth && areaHeight >= kScreenHeight) {
        const int factor = std::min(areaWidth / kScreenWidth, areaHeight / kScreenHeight);
        layout.pictureWidth = factor * kScreenWidth;
        layout.pictureHeight = factor * kScreenHeight;
    } else {  // stretched, also when even 1:1 does not fit
        layout.pictureWidth = areaWidth;
        layout.pictureHeight = areaHeight;
    }
    layout.pictureLeft = (areaWidth - layout.pictureWidth) / 2;
    layout.pictureTop = barHeight + (areaHeight - layout.pictureHeight) / 2;
    return layout;
}

}  // namespace krast
