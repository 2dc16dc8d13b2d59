#!/usr/bin/env bash
# Renders the menu bar's glyphs from the Misaki bitmap font (Debian fonts-misaki) into one PNG strip.
# Usage: tools/menu_font/render_menu_glyphs.sh   (writes resources/menu/menu_glyphs.png)
# Every character of resources/menu/menu_glyphs.txt becomes one 8 by 8 cell, in that order, black on
# transparent. Run again after adding characters to the list; the PNG is committed.
set -euo pipefail
export LC_ALL=C.UTF-8  # read -n1 below reads one character, not one byte
cd "$(dirname "$0")/../.."
font=${MISAKI_FONT:-/usr/share/fonts/truetype/misaki/misaki_gothic.ttf}  # MISAKI_FONT: another copy of it
[[ -f $font ]] || { echo "render_menu_glyphs: $font not found (apt-get install fonts-misaki)" >&2; exit 1; }
command -v convert > /dev/null || { echo "render_menu_glyphs: ImageMagick's convert not found" >&2; exit 1; }
chars=$(tr -d '\n' < resources/menu/menu_glyphs.txt)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cells=()
i=0
while IFS= read -r -n1 c; do
  [[ -z $c ]] && continue
  cell=$work/$(printf '%03d' "$i").png
  # The font's glyphs sit on an 8 by 8 grid with the baseline on row 7.
  convert -size 8x8 xc:none -font "$font" -pointsize 8 +antialias -fill black \
    -draw "text 0,7 '${c//\'/\\\'}'" "$cell"
  cells+=("$cell")
  i=$((i + 1))
done < <(printf '%s' "$chars")
convert "${cells[@]}" +append -alpha on -define png:color-type=6 -strip resources/menu/menu_glyphs.png
echo "render_menu_glyphs: ${#cells[@]} glyphs -> resources/menu/menu_glyphs.png"
