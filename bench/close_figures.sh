#!/usr/bin/env bash
# How long closing the window takes (the desktop's close button, WM_DELETE_WINDOW) in each state of the
# game, three tries each, under a virtual display: the figures window_close_test prints (it checks
# only that the program ends, with status 0). Aimed at: under 200 ms.
# Usage: bench/close_figures.sh [BUILD_DIR]   (default build-test, which builds the window tests; needs xvfb-run)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
[[ -f $build/build.ninja ]] || { echo "close_figures: no build in $build (tools/dev/run-tests.sh normal makes build-test)" >&2; exit 1; }
command -v xvfb-run > /dev/null || { echo "close_figures: xvfb-run is not installed (tools/dev/setup.sh test installs xvfb)" >&2; exit 1; }
cmake --build "$build" --target window_close_test > /dev/null
output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
# SDL's dummy audio, as under ctest: a sound is played to its end in real time, with or without a sound card.
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-noreset -screen 0 800x600x24" "$build/tests/window/window_close_test" > "$output" 2>&1 || status=$?
grep '^close while' "$output" || true
[ $status -eq 0 ] || { echo "close_figures: window_close_test failed:" >&2; tail -n 30 "$output" >&2; exit 1; }
