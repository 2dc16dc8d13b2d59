// The desktop's look of the time, shared by the menu bar and the boxes drawn over the picture.
#pragma once

#include "shell/window/overlay/canvas.h"

namespace krast::desktop {

constexpr Pixel kFace = 0xC0C0C0;
constexpr Pixel kLight = 0xFFFFFF;
constexpr Pixel kShadow = 0x808080;
constexpr Pixel kDark = 0x000000;
constexpr Pixel kText = 0x000000;
constexpr Pixel kHighlight = 0x000080;
constexpr Pixel kHighlightText = 0xFFFFFF;
// Text of less weight on the face colour (a box's closing line): 5.7:1 against it, where kShadow gives 2.2:1.
constexpr Pixel kDimText = 0x404040;

// Raised (or, swapped, sunken) box edges: outer and inner line on each side.
inline void Bevel(const ScaledPainter& p, int x, int y, int w, int h, Pixel outerLight, Pixel innerLight,
                  Pixel innerDark, Pixel outerDark) {
    p.Fill(x, y, w, 1, outerLight);
    p.Fill(x, y, 1, h, outerLight);
    p.Fill(x + 1, y + 1, w - 2, 1, innerLight);
    p.Fill(x + 1, y + 1, 1, h - 2, innerLight);
    p.Fill(x + 1, y + h - 2, w - 2, 1, innerDark);
    p.Fill(x + w - 2, y + 1, 1, h - 2, innerDark);
    p.Fill(x, y + h - 1, w, 1, outerDark);
    p.Fill(x + w - 1, y, 1, h, outerDark);
}

// A raised box on the face colour, as the drop-down menus and dialogs are drawn.
inline void RaisedBox(const ScaledPainter& p, int x, int y, int w, int h) {
    p.Fill(x, y, w, h, kFace);
    Bevel(p, x, y, w, h, kFace, kLight, kShadow, kDark);
}

// A sunken field, as a dialog's text boxes are drawn.
inline void SunkenField(const ScaledPainter& p, int x, int y, int w, int h, Pixel inside) {
    p.Fill(x, y, w, h, inside);
    Bevel(p, x, y, w, h, kShadow, kDark, kFace, kLight);
}

}  // namespace krast::desktop
