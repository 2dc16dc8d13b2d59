#!/usr/bin/env bash
# Builds the tools that other builds run on this machine, from their CMake targets, in build-host: the
# sound synthesiser (and the fifteen sounds it writes, build-host/shell/SOUND) and the icon scaler
# (build-host/tools/icon/krast_scale_icon). The web and Windows builds use them from there.
# KRAST_WERROR=ON makes compiler warnings errors, as the test command does.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build-host
mkdir -p "$build"
# The host's game, tests and window are not needed: only the tools and the library they use.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKRAST_WINDOW=OFF -DKRAST_TESTS=OFF -DKRAST_BENCH=OFF \
  -DKRAST_WERROR="${KRAST_WERROR:-OFF}" > "$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))
cmake --build "$build" -j "$jobs" --target krast_sounds krast_scale_icon > "$build/build.log" 2>&1 ||
  { cat "$build/build.log"; exit 1; }
