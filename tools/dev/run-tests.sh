#!/usr/bin/env bash
# The whole test suite, as CI runs it: the format check, a normal build, the Debian package's checks,
# AddressSanitizer with UndefinedBehaviorSanitizer, ThreadSanitizer on the tests that run threads, the
# web version in Chromium, then the Windows program under Wine. Compiler warnings are errors. Any test
# that fails once, or outlives its timeout, fails the run: there are no second runs.
#   tools/dev/run-tests.sh [format|normal|package|asan|tsan|web|windows]...   (default: all, in this order)
set -euo pipefail
cd "$(dirname "$0")/../.."
# Every test has a TIMEOUT of its own (cmake/krast_tests.cmake); --timeout catches one registered without.
# KRAST_JOBS sets how many tests (and build jobs) run at once; the default is every core.
ctest_run=(ctest --output-on-failure --no-tests=error --timeout 600 -j "${KRAST_JOBS:-$(nproc)}")
build() { tools/dev/configure-and-build.sh "$@" -DKRAST_WERROR=ON; }

format() {
  tools/dev/check-format.sh
}
normal() {
  build build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo
  (cd build-test && "${ctest_run[@]}")
}
asan() {
  build build-asan -DCMAKE_BUILD_TYPE=Debug -DKRAST_SANITIZE=address,undefined -DKRAST_BENCH=OFF
  (cd build-asan && "${ctest_run[@]}")
}
tsan() {
  build build-tsan -DCMAKE_BUILD_TYPE=Debug -DKRAST_SANITIZE=thread -DKRAST_BENCH=OFF
  (cd build-tsan && "${ctest_run[@]}" -L threads)
}
# The normal build's program, which the package, web and windows stages compare with: configured as the
# normal stage configures it (when it is not yet) and brought up to date with the sources; prints its path.
normal_program() {
  [ -f build-test/build.ninja ] || build build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
  cmake --build build-test --target krast -j "${KRAST_JOBS:-$(nproc)}" >&2
  echo "$PWD/build-test/shell/krast"
}
package() {  # checks the package's program against the normal build's
  local reference
  reference=$(normal_program)
  KRAST_WERROR=ON ./build.sh package
  packaging/check_deb.sh "$(ls -t dist/krast_*_amd64.deb | head -1)" "$reference"
}
web() {  # against the normal build's program
  local reference
  reference=$(normal_program)
  KRAST_WERROR=ON KRAST_BINARY="$reference" tests/web/run.sh
}
windows() {  # against the normal build's program
  local reference
  reference=$(normal_program)
  KRAST_WERROR=ON tools/windows/build.sh --linux-krast "$reference"
  (cd build-windows && "${ctest_run[@]}" -L windows)
}

declare -A titles=([format]="format check" [normal]="normal build"
  [package]="Debian package: lintian, metadata, and an install into a bare Debian root"
  [asan]="AddressSanitizer and UndefinedBehaviorSanitizer" [tsan]="ThreadSanitizer"
  [web]="web version in headless Chromium" [windows]="Windows program under Wine")
stages=("$@")
[ $# -gt 0 ] || stages=(format normal package asan tsan web windows)
for stage in "${stages[@]}"; do
  [ -n "${titles[$stage]:-}" ] || { echo "run-tests: no stage '$stage' (${!titles[*]})" >&2; exit 2; }
done
for stage in "${stages[@]}"; do
  echo "== ${titles[$stage]}"
  started=$SECONDS
  "$stage"
  echo "== ${titles[$stage]}: passed in $((SECONDS - started)) s"
done
echo "== all passed: ${stages[*]}"
