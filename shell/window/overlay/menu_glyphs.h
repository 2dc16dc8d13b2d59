// The menu's 8 by 8 glyphs (Misaki bitmap font), pre-rendered into an embedded PNG strip.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "shell/window/overlay/canvas.h"

namespace krast {

constexpr int kGlyphHeight = 8;

struct MenuGlyph {
    char32_t codePoint = 0;
    int advance = 8;                // 4 for half-width characters
    std::array<uint8_t, 8> rows{};  // bit x (0 = left) set where the glyph is inked
};

class MenuGlyphs {
  public:
    // Decodes the embedded strip once.
    static const MenuGlyphs& Get();

    // The glyph, or nothing for a character the strip lacks.
    const MenuGlyph* Find(char32_t codePoint) const;

    // The width of a menu text in logical pixels; '&' marks the next character and is not drawn.
    int TextWidth(std::string_view menuText) const;

    // Draws a menu text with its top-left corner at (x, y) and the marked character underlined.
    void DrawText(const ScaledPainter& painter, int x, int y, std::string_view menuText, Pixel colour) const;

  private:
    std::vector<MenuGlyph> glyphs_;
};

// Splits UTF-8 text into code points (the menu's texts are well-formed).
std::vector<char32_t> DecodeUtf8(std::string_view text);

}  // namespace krast
