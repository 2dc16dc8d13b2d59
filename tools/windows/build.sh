#!/usr/bin/env bash
# Cross-builds the Windows program in build-windows and packs dist/krast-VERSION-windows-x64.zip.
# Usage: tools/windows/build.sh [--linux-krast PROGRAM]
#   --linux-krast: the Linux krast the Windows tests (ctest -L windows in build-windows) compare with.
# KRAST_WERROR=ON makes compiler warnings errors, as the test command does.
set -euo pipefail
cd "$(dirname "$0")/../.."
usage="usage: tools/windows/build.sh [--linux-krast PROGRAM]"
linux_krast=""
while [ $# -gt 0 ]; do
  case "$1" in
    --linux-krast)
      [ $# -ge 2 ] && [ -n "$2" ] || { echo "tools/windows/build.sh: --linux-krast needs a program; $usage" >&2; exit 2; }
      [ -x "$2" ] || { echo "tools/windows/build.sh: --linux-krast: no program at $2" >&2; exit 2; }
      linux_krast=$(realpath "$2")
      shift 2
      ;;
    *) echo "tools/windows/build.sh: unknown argument '$1'; $usage" >&2; exit 2 ;;
  esac
done
for tool in x86_64-w64-mingw32-g++-posix dpkg-source; do
  command -v "$tool" > /dev/null ||
    { echo "tools/windows/build.sh: $tool is not installed (tools/dev/setup.sh windows installs it)" >&2; exit 1; }
done
build=build-windows
mkdir -p "$build"

sdl2_prefix=$(tools/windows/sdl2.sh "$build/cache")

# The game's sounds are made at build time by the synthesiser built for this machine (the host build's).
tools/dev/build-host-tools.sh
synth=build-host/tools/sound/krast_sound_synth

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DKRAST_BENCH=OFF -DSDL2_DIR="$sdl2_prefix/lib/cmake/SDL2" \
  -DKRAST_HOST_SOUND_SYNTH="$PWD/$synth" -DKRAST_LINUX_PROGRAM="$linux_krast" -DKRAST_WERROR="${KRAST_WERROR:-OFF}" \
  > "$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j "${KRAST_JOBS:-$(nproc)}"

(cd "$build" && cpack -G ZIP > cpack.log 2>&1) || { cat "$build/cpack.log"; exit 1; }
zip=$(cd "$build" && ls krast-*-windows-x64.zip)
mkdir -p dist
mv "$build/$zip" "dist/$zip"
echo "dist/$zip ($(du -k "dist/$zip" | cut -f1) KiB)"
