"""Builds the title logo (resources/title.png): MORVEX in large khaki block letters over bricks.

190 by 30. The bricks are dark red, brown and grey; each letter cell of the design below becomes a
4 by 4 block, outlined in dark grey with a black drop shadow. Usage: make_logo.py [OUT_PNG]"""
import os
import sys

from pixel_png import blank, write_png

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.join(HERE, "..", "..", "resources", "title.png")
WIDTH, HEIGHT, SCALE = 190, 30, 4

LETTERS = {
    "M": ["X....X", "XX..XX", "X.XX.X", "X.XX.X", "X....X", "X....X", "X....X"],
    "O": [".XXXX.", "XX..XX", "X....X", "X....X", "X....X", "XX..XX", ".XXXX."],
    "R": ["XXXXX.", "X...XX", "X...XX", "XXXXX.", "X..XX.", "X...XX", "X....X"],
    "V": ["X....X", "X....X", "X....X", "XX..XX", ".X..X.", ".XXXX.", "..XX.."],
    "E": ["XXXXXX", "X.....", "X.....", "XXXXX.", "X.....", "X.....", "XXXXXX"],
    "X": ["X....X", "XX..XX", ".XXXX.", "..XX..", ".XXXX.", "XX..XX", "X....X"],
}
KHAKI, LIGHT_KHAKI = (160, 160, 128), (200, 200, 168)
OUTLINE, SHADOW = (64, 64, 64), (0, 0, 0)
BRICK_DARK_RED, BRICK_BROWN, MORTAR = (100, 20, 16), (120, 56, 24), (88, 88, 88)


def bricks():
    """Rows of bricks 6 high (5 brick, 1 mortar), 16 long, every other row offset by half a brick."""
    picture = blank(WIDTH, HEIGHT)
    for y in range(HEIGHT):
        course = y // 6
        for x in range(WIDTH):
            shifted = x + (8 if course % 2 else 0)
            if y % 6 == 5 or shifted % 16 == 15:
                picture[y][x] = MORTAR
            else:
                brick = shifted // 16 + course * 3
                picture[y][x] = BRICK_BROWN if brick % 3 else BRICK_DARK_RED
    return picture


def letter_mask(word):
    """The set of pixels covered by the word's letters, centred in the picture."""
    columns = len(word) * 6 + (len(word) - 1) * 2
    left, top = (WIDTH - columns * SCALE) // 2, (HEIGHT - 7 * SCALE) // 2 - 1
    mask = set()
    for i, char in enumerate(word):
        for row, line in enumerate(LETTERS[char]):
            for column, cell in enumerate(line):
                if cell == "X":
                    x0, y0 = left + (i * 8 + column) * SCALE, top + row * SCALE
                    mask |= {(x0 + dx, y0 + dy) for dx in range(SCALE) for dy in range(SCALE)}
    return mask


def main():
    out_path = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_OUT
    picture = bricks()
    mask = letter_mask("MORVEX")

    def inside(x, y):
        return 0 <= x < WIDTH and 0 <= y < HEIGHT

    for x, y in mask:  # the drop shadow, down and right
        for dx, dy in ((1, 1), (2, 2), (2, 1), (1, 2)):
            if inside(x + dx, y + dy) and (x + dx, y + dy) not in mask:
                picture[y + dy][x + dx] = SHADOW
    for x, y in mask:
        edge = any((x + dx, y + dy) not in mask for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        lit = (x - 1, y) not in mask or (x, y - 1) not in mask
        if inside(x, y):
            picture[y][x] = OUTLINE if edge and not lit else (LIGHT_KHAKI if edge else KHAKI)
    write_png(out_path, picture)


if __name__ == "__main__":
    main()
