// The menu's 8 by 8 glyphs (Misaki bitmap font), pre-rendered into an embedded PNG strip.
#include "shell/window/overlay/menu_glyphs.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "screen/png_file.h"

namespace krast {

// Written by the build from resources/menu/ (see shell/window/CMakeLists.txt).
extern const unsigned char kMenuGlyphsPng[];
extern const std::size_t kMenuGlyphsPngSize;
// UTF-8 text whose first line names the strip's characters, one for each 8 pixel cell from left to
// right.
extern const unsigned char kMenuGlyphChars[];
extern const std::size_t kMenuGlyphCharsSize;

// The lead byte gives the length of the sequence, and each following byte adds six bits. "フ" is E3
// 83 95: the lead leaves 3, then 3 << 6 | 0x03 = 0xC3, then 0xC3 << 6 | 0x15 = 0x30D5. A sequence
// cut off by the end of the text stops there without reading past it.
std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length && i + k < text.size(); ++k) c = (c << 6) | (text[i + k] & 0x3F);
        out.push_back(c);
        i += static_cast<size_t>(length);
    }
    return out;
}

const MenuGlyphs& MenuGlyphs::Get() {
    // A function-local static, so the decoding runs on the first call only, even if several
    // threads make it.
    static const MenuGlyphs glyphs = [] {
        MenuGlyphs result;
        Picture strip;
        std::string error;
        const bool decoded = DecodePng(kMenuGlyphsPng, kMenuGlyphsPngSize, true, &strip, &error);
        const int width = strip.width, height = strip.height;
        const std::string_view chars(reinterpret_cast<const char*>(kMenuGlyphChars), kMenuGlyphCharsSize);
        const auto codePoints = DecodeUtf8(chars.substr(0, chars.find('\n')));
        // The strip and the character list must match cell for cell, or characters would show the
        // wrong glyphs. A mismatch can only come from the build, so the program stops.
        if (!decoded || height != kGlyphHeight || width != 8 * static_cast<int>(codePoints.size())) {
            std::fprintf(stderr, "krast: the built-in menu glyphs are damaged\n");
            std::abort();
        }
        for (size_t n = 0; n < codePoints.size(); ++n) {
            MenuGlyph glyph;
            glyph.codePoint = codePoints[n];
            glyph.advance = codePoints[n] < 0x80 ? 4 : 8;
            for (int y = 0; y < kGlyphHeight; ++y) {
                for (int x = 0; x < 8; ++x) {
                    // The top byte of a pixel is its alpha. Half opaque or more counts as ink,
                    // which leaves glyphs of one solid colour.
                    const Pixel alpha = strip.pixels[static_cast<size_t>(y) * width + n * 8 + x] >> 24;
                    if (alpha >= 128) glyph.rows[y] = static_cast<uint8_t>(glyph.rows[y] | (1u << x));
                }
            }
            result.glyphs_.push_back(glyph);
        }
        return result;
    }();
    return glyphs;
}

const MenuGlyph* MenuGlyphs::Find(char32_t codePoint) const {
    for (const MenuGlyph& glyph : glyphs_) {
        if (glyph.codePoint == codePoint) return &glyph;
    }
    return nullptr;
}

int MenuGlyphs::TextWidth(std::string_view menuText) const {
    int width = 0;
    for (char32_t c : DecodeUtf8(menuText)) {
        if (c == U'&') continue;
        const MenuGlyph* glyph = Find(c);
        // A character without a glyph counts as 8 wide, the same as in DrawText. The two must stay
        // in step, or boxes and right-aligned shortcuts would no longer fit their text.
        width += glyph ? glyph->advance : 8;
    }
    return width;
}

void MenuGlyphs::DrawText(const ScaledPainter& painter, int x, int y, std::string_view menuText,
                          Pixel colour) const {
    bool underlineNext = false;
    for (char32_t c : DecodeUtf8(menuText)) {
        if (c == U'&') {
            underlineNext = true;
            continue;
        }
        const MenuGlyph* glyph = Find(c);
        const int advance = glyph ? glyph->advance : 8;
        // A missing glyph leaves a blank of its width, and the rest of the text still follows in
        // place.
        if (glyph) {
            for (int row = 0; row < kGlyphHeight; ++row) {
                for (int col = 0; col < 8; ++col) {
                    if (glyph->rows[row] & (1u << col)) painter.Dot(x + col, y + row, colour);
                }
            }
        }
        // The line is one pixel shorter than the advance, 3 or 7 pixels, so it does not touch the
        // next character.
        if (underlineNext)
            painter.Fill(x, y + kGlyphHeight + 1, advance - 1, 1, colour);  // a row clear of the ink
        underlineNext = false;
        x += advance;
    }
}

}  // namespace krast
