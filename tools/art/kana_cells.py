"""Writes katakana text in the kana message box's cell-code form, for authoring new messages.

Each kana becomes a row letter and a column digit of the kana sheet; a voiced or semi-voiced kana
becomes its plain kana followed by the mark as a raised cell ("<", row, column, ">"); a space is the
sheet's blank cell. The result ends with "!". Usage: kana_cells.py "ヤクソウヲ テニイレタ" ..."""
import sys
import unicodedata

from make_kana_sheet import LAYOUT

CELLS = {char: "ABCDEFGHIJK"[row] + str(column)
         for row, chars in enumerate(LAYOUT) for column, char in enumerate(chars) if char != " "}
SPACE = next("ABCDEFGHIJK"[row] + str(chars.index(" ")) for row, chars in enumerate(LAYOUT) if " " in chars)
MARKS = {"\u3099": "゛", "\u309a": "゜"}


def encode(text):
    code = ""
    for char in unicodedata.normalize("NFD", text):
        if char == " ":
            code += SPACE
        elif char in MARKS:
            code += "<" + CELLS[MARKS[char]] + ">"
        elif char in CELLS:
            code += CELLS[char]
        else:
            sys.exit(f"{text}: the kana sheet has no cell for {char!r}")
    return code + "!"


if __name__ == "__main__":
    for text in sys.argv[1:]:
        print(f'"{encode(text)}",  // {text}')
