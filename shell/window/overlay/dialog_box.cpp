// A box over the picture in the style of the desktop's dialogs: raised face, a title strip, text lines.
#include "shell/window/overlay/dialog_box.h"

#include <algorithm>

#include "shell/window/overlay/desktop_style.h"
#include "shell/window/overlay/menu_glyphs.h"

namespace krast {

DialogBox DialogBox::Centred(const ScaledPainter& painter, int top, int width, int height, int w, int h,
                             std::string_view title) {
    DialogBox box{std::max(0, (width - w) / 2), top + std::max(0, (height - h) / 2), w, h};
    desktop::RaisedBox(painter, box.x, box.y, box.w, box.h);
    painter.Fill(box.x + 3, box.y + 3, box.w - 6, kTitleHeight, desktop::kHighlight);
    DrawTextLine(painter, box.x + 5, box.y + 5, title, desktop::kHighlightText);
    return box;
}

int TextWidth(std::string_view text) {
    return MenuGlyphs::Get().TextWidth(text);
}

void DrawTextLine(const ScaledPainter& painter, int x, int y, std::string_view text, Pixel colour) {
    MenuGlyphs::Get().DrawText(painter, x, y, text, colour);
}

}  // namespace krast
