// A box over the picture in the style of the desktop's dialogs: raised face, a title strip, text lines.
#pragma once

#include <string_view>

#include "shell/window/overlay/canvas.h"

namespace krast {

struct DialogBox {
    static constexpr int kTitleHeight = 11;
    static constexpr int kMargin = 6;
    static constexpr int kLineHeight = 10;

    int x, y, w, h;

    // A box of `w` by `h` centred in the room (top, width, height), the title strip drawn.
    static DialogBox Centred(const ScaledPainter& painter, int top, int width, int height, int w, int h,
                             std::string_view title);

    int ContentLeft() const { return x + kMargin; }
    int ContentTop() const { return y + 3 + kTitleHeight + 4; }
};

// The width of one text line as the menu glyphs draw it.
int TextWidth(std::string_view text);
// One line of text (no mnemonics) with its top-left at (x, y).
void DrawTextLine(const ScaledPainter& painter, int x, int y, std::string_view text, Pixel colour);

}  // namespace krast
