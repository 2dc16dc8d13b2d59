#!/usr/bin/env bash
# The whole test suite, as CI runs it: the format check, a normal build, AddressSanitizer with
# UndefinedBehaviorSanitizer, ThreadSanitizer on the tests that run threads, then the web version in
# Chromium. Compiler warnings are errors. Any test that fails once, or outlives its timeout, fails the run:
# there are no second runs.
#   tools/dev/run-tests.sh [format|normal|asan|tsan|web]...   (default: all five, in this order)
set -euo pipefail
cd "$(dirname "$0")/../.."
# Every test has a TIMEOUT of its own (cmake/krast_tests.cmake); --timeout catches one registered without.
ctest_run=(ctest --output-on-failure --no-tests=error --timeout 600 -j "$(nproc)")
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
web() {  # against the normal build's program
  KRAST_WERROR=ON KRAST_BINARY="$PWD/build-test/shell/krast" tests/web/run.sh
}

declare -A titles=([format]="format check" [normal]="normal build"
  [asan]="AddressSanitizer and UndefinedBehaviorSanitizer" [tsan]="ThreadSanitizer"
  [web]="web version in headless Chromium")
stages=("$@")
[ $# -gt 0 ] || stages=(format normal asan tsan web)
for stage in "${stages[@]}"; do
  [ -n "${titles[$stage]:-}" ] || { echo "run-tests: no stage '$stage' (format, normal, asan, tsan, web)" >&2; exit 2; }
done
for stage in "${stages[@]}"; do
  echo "== ${titles[$stage]}"
  started=$SECONDS
  "$stage"
  echo "== ${titles[$stage]}: passed in $((SECONDS - started)) s"
done
echo "== all passed: ${stages[*]}"
