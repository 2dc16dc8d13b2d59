"""Builds the tile sheet (resources/KrastOfM.png) from the pixel art in tiles.txt.

The sheet is 128 by 64: 32 tiles of 16 by 16 in 4 rows of 8, tile n at ((n mod 8) * 16, (n div 8) * 16).
Usage: make_tiles.py [TILES_TXT] [OUT_PNG]"""
import os
import re
import sys

from pixel_png import blank, write_png

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_ART = os.path.join(HERE, "tiles.txt")
DEFAULT_OUT = os.path.join(HERE, "..", "..", "resources", "KrastOfM.png")

# The thirteen colours of the tile art.
COLOURS = {
    ".": (0, 0, 0), "W": (255, 255, 255), "n": (0, 0, 128), "g": (0, 160, 0), "d": (64, 64, 64),
    "b": (64, 64, 255), "G": (64, 255, 64), "c": (64, 255, 255), "r": (160, 0, 0), "o": (160, 64, 0),
    "k": (160, 160, 128), "R": (255, 64, 64), "Y": (255, 255, 64),
}


def read_tiles(path):
    """Returns {tile number: 16 rows of 16 characters}, failing with the line of any mistake."""
    tiles, current = {}, None
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        line = line.rstrip("\n")
        where = f"{path}:{number}"
        if not line or line.startswith("#"):
            continue
        header = re.match(r"tile (\d+):", line)
        if header:
            current = int(header.group(1))
            if not 0 <= current < 32 or current in tiles:
                sys.exit(f"{where}: tile {current} is outside 0 to 31 or given twice")
            tiles[current] = []
            continue
        if current is None or len(tiles[current]) == 16:
            sys.exit(f"{where}: pixel row outside a tile block, or a 17th row")
        if len(line) != 16 or any(c not in COLOURS for c in line):
            sys.exit(f"{where}: a row is 16 of the characters {''.join(COLOURS)}")
        tiles[current].append(line)
    for tile, rows in tiles.items():
        if len(rows) != 16:
            sys.exit(f"{path}: tile {tile} has {len(rows)} rows, not 16")
    return tiles


def main():
    art = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_ART
    out_path = sys.argv[2] if len(sys.argv) > 2 else DEFAULT_OUT
    sheet = blank(128, 64)
    for tile, rows in read_tiles(art).items():
        x0, y0 = (tile % 8) * 16, (tile // 8) * 16
        for y, row in enumerate(rows):
            for x, char in enumerate(row):
                sheet[y0 + y][x0 + x] = COLOURS[char]
    write_png(out_path, sheet)


if __name__ == "__main__":
    main()
