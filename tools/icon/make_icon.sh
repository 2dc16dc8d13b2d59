#!/usr/bin/env bash
# Draws the program's 16-colour icon (a sword before a dungeon stairway) at 32 by 32 into
# resources/icon/krast.png and at 16 by 16 into resources/icon/krast-16.png. The build scales them
# by whole factors to the other sizes (tools/icon/scale_icon.cpp).
# Both go into resources/icon/krast.ico for the Windows program.
# Usage: tools/icon/make_icon.sh   (needs ImageMagick's convert; the PNGs are committed)
set -euo pipefail
cd "$(dirname "$0")/../.."
convert -size 32x32 xc:'#000080' +antialias \
  -fill '#808080' -draw 'rectangle 2,2 29,29' \
  -fill '#c0c0c0' -draw 'rectangle 2,2 29,3' -draw 'rectangle 2,2 3,29' \
  -fill '#000000' -draw 'rectangle 8,8 23,27' \
  -fill '#808000' -draw 'rectangle 10,22 21,23' -draw 'rectangle 12,18 21,19' -draw 'rectangle 14,14 21,15' \
  -fill '#ffff00' -draw 'rectangle 10,24 21,24' -draw 'rectangle 12,20 21,20' -draw 'rectangle 14,16 21,16' \
  -fill '#ffffff' -draw 'line 6,26 24,8' -draw 'line 7,26 25,8' \
  -fill '#c0c0c0' -draw 'line 7,27 25,9' \
  -fill '#ff0000' -draw 'line 5,21 11,27' -draw 'line 6,21 12,27' \
  -fill '#800000' -draw 'rectangle 3,27 6,30' \
  -colors 16 -type Palette -strip resources/icon/krast.png
# The small one is drawn for its size rather than shrunk: one-pixel lines, a two-pixel frame.
convert -size 16x16 xc:'#000080' +antialias \
  -fill '#808080' -draw 'rectangle 1,1 14,14' \
  -fill '#c0c0c0' -draw 'rectangle 1,1 14,1' -draw 'rectangle 1,1 1,14' \
  -fill '#000000' -draw 'rectangle 4,4 11,13' \
  -fill '#808000' -draw 'rectangle 5,11 10,11' -draw 'rectangle 6,9 10,9' -draw 'rectangle 7,7 10,7' \
  -fill '#ffff00' -draw 'rectangle 5,12 10,12' -draw 'rectangle 6,10 10,10' -draw 'rectangle 7,8 10,8' \
  -fill '#ffffff' -draw 'line 4,12 12,4' \
  -fill '#ff0000' -draw 'line 2,10 5,13' \
  -fill '#800000' -draw 'rectangle 2,13 3,14' \
  -colors 16 -type Palette -strip resources/icon/krast-16.png
convert resources/icon/krast.png resources/icon/krast-16.png resources/icon/krast.ico
echo "make_icon: resources/icon/krast.png resources/icon/krast-16.png resources/icon/krast.ico"
