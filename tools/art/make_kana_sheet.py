"""Builds the kana sheet (resources/kanafont.png) from the Misaki Gothic 8 by 8 dot font.

Katakana, white on the message box's blue, laid out as the syllable table: rows a, ka, sa, ta, na,
ha, ma, ya, ra, wa and a last row for n and the marks. The holes of the ya and wa rows hold the small
kana and the long-vowel mark; the last cell is left blank as the messages' space. The voiced and semi-voiced marks are drawn low and to the right of
their cell: a message draws them as raised cells, directly above the kana they mark.
Needs ImageMagick's `convert` and the Debian package fonts-misaki.
Usage: make_kana_sheet.py [TTF_FILE] [OUT_PNG]"""
import os
import subprocess
import sys

from pixel_png import blank, write_png

DEFAULT_FONT = "/usr/share/fonts/truetype/misaki/misaki_gothic.ttf"
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.join(HERE, "..", "..", "resources", "kanafont.png")

# Rows "A" to "K" of the cell-code form, columns "0" to "4". A space is a blank cell.
LAYOUT = [
    "アイウエオ",
    "カキクケコ",
    "サシスセソ",
    "タチツテト",
    "ナニヌネノ",
    "ハヒフヘホ",
    "マミムメモ",
    "ヤャユュヨ",
    "ラリルレロ",
    "ワョッーヲ",
    "ン゛゜！ ",
]
MARKS = "゛゜"
GLYPH = (255, 255, 255)
GROUND = (0, 0, 255)  # the box's blue, so raised cells blend into the box


def render(font, char):
    """The 8 by 8 glyph of `char` as rows of booleans, rendered at the font's native size."""
    gray = subprocess.run(
        ["convert", "-size", "8x8", "xc:black", "-font", font, "-pointsize", "8", "+antialias",
         "-fill", "white", "-annotate", "+0+7", char, "-depth", "8", "gray:-"],
        check=True, capture_output=True).stdout
    if len(gray) != 64:
        sys.exit(f"convert gave {len(gray)} bytes for {char!r}, expected 64")
    return [[gray[y * 8 + x] > 127 for x in range(8)] for y in range(8)]


def lower_right(cell):
    """Moves a mark's dots to the bottom-right corner, so that, raised, it touches the kana below."""
    dots = [(x, y) for y in range(8) for x in range(8) if cell[y][x]]
    right = max(x for x, _ in dots)
    bottom = max(y for _, y in dots)
    moved = [[False] * 8 for _ in range(8)]
    for x, y in dots:
        moved[y + 7 - bottom][x + 7 - right] = True
    return moved


def main():
    font = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_FONT
    out_path = sys.argv[2] if len(sys.argv) > 2 else DEFAULT_OUT
    sheet = blank(41, 89, GROUND)
    for row, chars in enumerate(LAYOUT):
        for column, char in enumerate(chars):
            if char == " ":
                continue
            cell = render(font, char)
            if char in MARKS:
                cell = lower_right(cell)
            for y in range(8):
                for x in range(8):
                    if cell[y][x]:
                        sheet[row * 8 + y][column * 8 + x] = GLYPH
    write_png(out_path, sheet)


if __name__ == "__main__":
    main()
