// The window at any size: where the menu bar and the picture go, sharp (whole factors) or stretched.
#pragma once

#include "shell/window_layout.h"

namespace krast {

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

}  // namespace krast
