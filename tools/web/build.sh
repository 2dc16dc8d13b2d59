#!/usr/bin/env bash
# Builds the web version into build-web/site with Emscripten (Debian's emscripten package).
set -euo pipefail
cd "$(dirname "$0")/../.."
# Debian's Emscripten finds its JavaScript modules (acorn and others) on this path.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))
mkdir -p build-web

# The game's fifteen sounds and the icon scaler come from the host build (the desktop's CMake targets).
tools/dev/build-host-tools.sh
sound_dir=$PWD/build-host/shell/SOUND

# The app's icons, the pixel art scaled by whole factors.
scaler=build-host/tools/icon/krast_scale_icon
icon_dir=$PWD/build-web/icons/png
if [ ! -f "$icon_dir/krast-512.png" ] || [ resources/icon/krast.png -nt "$icon_dir/krast-512.png" ] ||
   [ "$scaler" -nt "$icon_dir/krast-512.png" ]; then
  mkdir -p "$icon_dir"
  "$scaler" resources/icon/krast.png "$icon_dir/krast-32.png" 1 "$icon_dir/krast-192.png" 6 "$icon_dir/krast-512.png" 16
fi

# KRAST_WERROR=ON (the test command sets it) makes compiler warnings errors.
emcmake cmake -S web -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DKRAST_SOUND_DIR="$sound_dir" \
  -DKRAST_ICON_DIR="$icon_dir" -DKRAST_WERROR="${KRAST_WERROR:-OFF}" \
  > build-web/configure.log 2>&1 || { cat build-web/configure.log; exit 1; }
cmake --build build-web -j "$jobs"
echo "The web version is in build-web/site"
