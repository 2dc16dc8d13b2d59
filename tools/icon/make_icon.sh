#!/usr/bin/env bash
# Draws the program's 32 by 32, 16-colour icon (a sword before a dungeon stairway) into resources/icon/krast.png,
# and the same at 32 and 16 pixels into resources/icon/krast.ico for the Windows program.
# Usage: tools/icon/make_icon.sh   (needs ImageMagick's convert; the PNG is committed)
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
convert resources/icon/krast.png -define icon:auto-resize=32,16 resources/icon/krast.ico
echo "make_icon: resources/icon/krast.png, resources/icon/krast.ico"
