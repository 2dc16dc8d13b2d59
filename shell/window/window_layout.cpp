// Where the menu bar and the picture go in the window, at its two menu sizes or any other, and composing it.
#include "shell/window/window_layout.h"

#include <algorithm>
#include <vector>

namespace krast {

WindowLayout LayoutFor(ViewSize size) {
    if (size == ViewSize::Normal) {
        return {
            1, kScreenWidth, MenuBar::kHeight + kScreenHeight, MenuBar::kHeight, kScreenWidth, kScreenHeight};
    }
    constexpr int kEnlargedHeight = 432;  // twice the width but 2.16 times the height, as the game had it
    return {2,
            2 * kScreenWidth,
            2 * MenuBar::kHeight + kEnlargedHeight,
            2 * MenuBar::kHeight,
            2 * kScreenWidth,
            kEnlargedHeight};
}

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

void ComposeWindow(Canvas& canvas, const WindowLayout& layout, const BackBuffer& picture, const MenuBar& menu,
                   const MenuChecks& checks, const WindowOverlay& overlay) {
    if (canvas.width != layout.width || canvas.height != layout.height)
        canvas.Resize(layout.width, layout.height);
    const int barBottom = MenuBar::kHeight * layout.scale;
    if (layout.pictureWidth != layout.width || layout.pictureTop + layout.pictureHeight != layout.height ||
        layout.pictureTop != barBottom)
        canvas.FillRect(0, barBottom, layout.width, layout.height - barBottom, 0);  // black margins
    std::vector<int> sourceColumn(static_cast<size_t>(layout.pictureWidth));
    for (int x = 0; x < layout.pictureWidth; ++x) sourceColumn[x] = x * kScreenWidth / layout.pictureWidth;
    for (int y = 0; y < layout.pictureHeight; ++y) {
        const int sourceRow = y * kScreenHeight / layout.pictureHeight;
        Pixel* out =
            &canvas.pixels[static_cast<size_t>(layout.pictureTop + y) * canvas.width + layout.pictureLeft];
        const Pixel* in = &picture.Pixels()[static_cast<size_t>(sourceRow) * kScreenWidth];
        for (int x = 0; x < layout.pictureWidth; ++x) out[x] = in[sourceColumn[x]];
    }
    const ScaledPainter painter{canvas, layout.scale};
    const int logicalWidth = layout.width / layout.scale;
    if (overlay)
        overlay(painter, MenuBar::kHeight, logicalWidth, layout.height / layout.scale - MenuBar::kHeight);
    menu.Draw(painter, logicalWidth, checks);
}

}  // namespace krast
