// Where the menu bar and the picture go in the window, at its two menu sizes or any other, and composing it.
#include "shell/window/window_layout.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace krast {

// Turns a window's size into a layout and then paints a frame from it. LayoutFor gives the two
// fixed sizes; ScaledLayout hands one of them back on an exact match, and otherwise takes the bar
// off the height and places the picture in what is left. ComposeWindow paints margins, picture,
// overlay and menu in that order, so that later ones cover earlier ones. No state is kept here
// between calls.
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

namespace {

constexpr int kLargestBarScale = 3;  // a bigger bar only takes room from the picture

// The tighter direction decides: 1000 wide allows 3, but a height with room for 2 gives 2. Below
// the smallest window the division gives 0, which the clamp raises to 1.
int BarScaleFor(int width, int height) {
    return std::clamp(std::min(width / kMinWindowWidth, height / kMinWindowHeight), 1, kLargestBarScale);
}

}  // namespace

ScaleMode NextScaleMode(ScaleMode mode) {
    switch (mode) {
        case ScaleMode::Fit:
            return ScaleMode::Integer;
        case ScaleMode::Integer:
            return ScaleMode::Stretch;
        case ScaleMode::Stretch:
            return ScaleMode::Fit;
    }
    // Reached only by a value outside the three modes.
    return ScaleMode::Fit;
}

WindowLayout ScaledLayout(int width, int height, ScaleMode mode, bool barShown) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Integer is left out because Enlarged is no whole factor: its 640 by 432 picture becomes 640
    // by 400 there, with 16 black rows above and below.
    if (mode != ScaleMode::Integer && barShown) {
        for (ViewSize size : {ViewSize::Normal, ViewSize::Enlarged}) {
            const WindowLayout own = LayoutFor(size);
            if (own.width == width && own.height == height) return own;
        }
    }
    const int barScale = BarScaleFor(width, height);
    WindowLayout layout{};
    layout.scale = barScale;
    layout.width = width;
    layout.height = height;
    layout.barTakesRoom = barShown;
    // At least one row is left for the picture, however low the window.
    const int barHeight = barShown ? std::min(MenuBar::kHeight * barScale, height - 1) : 0;
    const int areaWidth = width;
    const int areaHeight = height - barHeight;
    if (mode == ScaleMode::Integer && areaWidth >= kScreenWidth && areaHeight >= kScreenHeight) {
        const int factor = std::min(areaWidth / kScreenWidth, areaHeight / kScreenHeight);
        layout.pictureWidth = factor * kScreenWidth;
        layout.pictureHeight = factor * kScreenHeight;
    } else if (mode == ScaleMode::Fit) {  // as wide as the shape lets it be, or as high
        // Compares the two shapes by cross-multiplying, in 64 bits so that the products cannot
        // overflow. An area of 1000 by 500 gives 200000 > 160000, so the height bounds and the
        // picture is 800 by 500.
        const bool heightBounds =
            static_cast<int64_t>(areaWidth) * kScreenHeight > static_cast<int64_t>(areaHeight) * kScreenWidth;
        layout.pictureWidth =
            heightBounds ? std::max(1, areaHeight * kScreenWidth / kScreenHeight) : areaWidth;
        layout.pictureHeight =
            heightBounds ? areaHeight : std::max(1, areaWidth * kScreenHeight / kScreenWidth);
    } else {  // stretched, also when even 1:1 does not fit
        layout.pictureWidth = areaWidth;
        layout.pictureHeight = areaHeight;
    }
    layout.pictureLeft = (areaWidth - layout.pictureWidth) / 2;
    layout.pictureTop = barHeight + (areaHeight - layout.pictureHeight) / 2;
    return layout;
}

WindowSize FirstWindowSize(int usableWidth, int usableHeight) {
    const int roomWidth = usableWidth * 3 / 4, roomHeight = usableHeight * 3 / 4;
    WindowSize size{kMinWindowWidth, kMinWindowHeight};
    // The 1:1 size is never tested, so a tiny work area still gets it. With 1000 usable across,
    // the room is 750: factor 2 (640) may fit, factor 3 (960) ends the loop.
    for (int factor = 2;; ++factor) {
        const int barHeight = MenuBar::kHeight * std::min(factor, kLargestBarScale);
        const WindowSize bigger{factor * kScreenWidth, factor * kScreenHeight + barHeight};
        if (bigger.width > roomWidth || bigger.height > roomHeight) return size;
        size = bigger;
    }
}

void ComposeWindow(Canvas& canvas, const WindowLayout& layout, const BackBuffer& picture, const MenuBar& menu,
                   const MenuChecks& checks, const WindowOverlay& overlay, bool barShown) {
    if (canvas.width != layout.width || canvas.height != layout.height)
        canvas.Resize(layout.width, layout.height);
    const int barBottom = layout.barTakesRoom ? MenuBar::kHeight * layout.scale : 0;
    // Without this fill, whatever the canvas held before would stay visible around a smaller
    // picture.
    if (layout.pictureWidth != layout.width || layout.pictureTop + layout.pictureHeight != layout.height ||
        layout.pictureTop != barBottom)
        canvas.FillRect(0, barBottom, layout.width, layout.height - barBottom, 0);  // black margins
    // The column mapping is the same for every row, so it is worked out once. At 640 wide, columns
    // 0 and 1 both read source column 0, and 639 reads 319.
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
    // An open menu is drawn even when the bar is hidden.
    if (layout.barTakesRoom || barShown || menu.IsOpen()) menu.Draw(painter, logicalWidth, checks);
}

}  // namespace krast
