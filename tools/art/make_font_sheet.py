"""Builds the text console's font sheet (resources/font.png) from an 8 by 8 Linux console font.

The sheet is 128 by 512: eight colour bands of 64 rows, each the 128 codes in 8 rows of 16 glyphs.
Codes 0 to 32 are blank, 33 to 126 the font's ASCII glyphs, 127 the font's small right-pointing
triangle (code 16 of the IBM PC character set). Usage: make_font_sheet.py [PSF_FILE] [OUT_PNG]"""
import gzip
import os
import sys

from pixel_png import blank, write_png

DEFAULT_FONT = "/usr/share/consolefonts/cp850-8x8.psf.gz"  # Debian package console-data
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.join(HERE, "..", "..", "resources", "font.png")

# Band colours in band order: white, red, blue, yellow, orange, green, cyan, magenta.
BANDS = [(255, 255, 255), (255, 0, 0), (0, 0, 255), (255, 255, 0),
         (255, 127, 0), (0, 255, 0), (0, 255, 255), (255, 0, 255)]
TRIANGLE = 16


def read_psf1_8x8(path):
    """Returns the font's glyphs as lists of 8 row bytes (bit 7 is the left pixel)."""
    data = (gzip.open if path.endswith(".gz") else open)(path, "rb").read()
    if data[:2] != b"\x36\x04":
        sys.exit(f"{path}: not a PSF1 console font")
    count, height = (512 if data[2] & 1 else 256), data[3]
    if height != 8:
        sys.exit(f"{path}: glyphs are 8 by {height}, the console needs 8 by 8")
    return [list(data[4 + i * 8: 12 + i * 8]) for i in range(count)]


def main():
    font_path = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_FONT
    out_path = sys.argv[2] if len(sys.argv) > 2 else DEFAULT_OUT
    glyphs = read_psf1_8x8(font_path)
    sheet = blank(128, 512)
    for band, colour in enumerate(BANDS):
        for code in range(33, 128):
            rows = glyphs[TRIANGLE if code == 127 else code]
            x0, y0 = (code % 16) * 8, (code // 16) * 8 + band * 64
            for y, bits in enumerate(rows):
                for x in range(8):
                    if bits & (0x80 >> x):
                        sheet[y0 + y][x0 + x] = colour
    write_png(out_path, sheet)


if __name__ == "__main__":
    main()
