#!/usr/bin/env bash
# Builds the web version into build-web/site with Emscripten (Debian's emscripten package).
set -euo pipefail
cd "$(dirname "$0")/../.."
# Debian's Emscripten finds its JavaScript modules (acorn and others) on this path.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))
mkdir -p build-web

# The sounds of the desktop build, when one has made them; without them the page plays silence.
sound_dir=""
for candidate in build-test/shell/SOUND build/shell/SOUND; do
  if [ -f "$candidate/T000.wav" ]; then
    sound_dir=$PWD/$candidate
    break
  fi
done

emcmake cmake -S web -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DKRAST_SOUND_DIR="$sound_dir" \
  > build-web/configure.log 2>&1 || { cat build-web/configure.log; exit 1; }
cmake --build build-web -j "$jobs"
echo "The web version is in build-web/site${sound_dir:+ (sounds from ${sound_dir#$PWD/})}"
