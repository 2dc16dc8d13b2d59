#!/usr/bin/env bash
# The whole test suite: a normal build, then AddressSanitizer with UndefinedBehaviorSanitizer, then
# ThreadSanitizer on the tests that run threads, the web version, and the Windows program under Wine.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=$(nproc)
# System libraries under SDL keep a little memory and race in their own threads; those reports are not
# ours (tests/sanitizers/). A failing test runs once more: under load an X server can drop a synthetic
# event or a tick come late, while a real fault fails twice.
supp="$PWD/tests/sanitizers"
export SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$supp/lsan.supp"
export TSAN_OPTIONS="halt_on_error=1:suppressions=$supp/tsan.supp"
retry=(--repeat until-pass:2)

build() {  # build-dir, extra cmake arguments...
  local dir=$1
  shift
  mkdir -p "$dir"
  cmake -S . -B "$dir" -G Ninja "$@" > "$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; exit 1; }
  cmake --build "$dir" -j "$jobs"
}

echo "== normal build"
build build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd build-test && ctest --output-on-failure -j "$jobs" "${retry[@]}")

echo "== AddressSanitizer and UndefinedBehaviorSanitizer"
build build-asan -DCMAKE_BUILD_TYPE=Debug -DKRAST_SANITIZE=address,undefined -DKRAST_BENCH=OFF
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$jobs" -LE slow "${retry[@]}")

echo "== ThreadSanitizer"
build build-tsan -DCMAKE_BUILD_TYPE=Debug -DKRAST_SANITIZE=thread -DKRAST_BENCH=OFF
(cd build-tsan && ctest --output-on-failure -j "$jobs" -L threads "${retry[@]}")

echo "== web version in headless Chromium"
KRAST_BINARY="$PWD/build-test/shell/krast" tests/web/run.sh

echo "== Windows program under Wine"
windows_started=$SECONDS
tools/windows/build.sh --linux-krast build-test/shell/krast
(cd build-windows && ctest --output-on-failure -j "$jobs" -L windows "${retry[@]}")
echo "(the Windows stage took $((SECONDS - windows_started)) s)"

echo "== all tests passed"
