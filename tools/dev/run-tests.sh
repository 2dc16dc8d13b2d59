#!/usr/bin/env bash
# The whole test suite, as CI runs it: the format check, a normal build, the Debian package's checks,
# AddressSanitizer with UndefinedBehaviorSanitizer, ThreadSanitizer on the tests that run threads, the
# web version in Chromium, then the Windows program under Wine. Compiler warnings are errors. Any test
# that fails once, or outlives its timeout, fails the run: there are no second runs.
set -euo pipefail
cd "$(dirname "$0")/../.."
# Every test has a TIMEOUT of its own (cmake/krast_tests.cmake); --timeout catches one registered without.
ctest_run=(ctest --output-on-failure --no-tests=error --timeout 600 -j "$(nproc)")
build() { tools/dev/configure-and-build.sh "$@" -DKRAST_WERROR=ON; }

stage_started=$SECONDS
stage() {  # name: ends the stage before, if any, with its wall time, and starts the next
  [ -z "${stage_name:-}" ] || echo "== $stage_name: $((SECONDS - stage_started)) s"
  stage_name=$1
  stage_started=$SECONDS
  [ -z "$stage_name" ] || echo "== $stage_name"
}

stage "format"
tools/dev/check-format.sh

stage "normal build"
build build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd build-test && "${ctest_run[@]}")

stage "Debian package: lintian, metadata, and an install into a bare Debian root"
KRAST_WERROR=ON ./build.sh package
packaging/check_deb.sh "$(ls -t dist/krast_*_amd64.deb | head -1)" "$PWD/build-test/shell/krast"

stage "AddressSanitizer and UndefinedBehaviorSanitizer"
build build-asan -DCMAKE_BUILD_TYPE=Debug -DKRAST_SANITIZE=address,undefined -DKRAST_BENCH=OFF
(cd build-asan && "${ctest_run[@]}")

stage "ThreadSanitizer"
build build-tsan -DCMAKE_BUILD_TYPE=Debug -DKRAST_SANITIZE=thread -DKRAST_BENCH=OFF
(cd build-tsan && "${ctest_run[@]}" -L threads)

stage "web version in headless Chromium"
KRAST_WERROR=ON KRAST_BINARY="$PWD/build-test/shell/krast" tests/web/run.sh

stage "Windows program under Wine"
tools/windows/build.sh --linux-krast build-test/shell/krast
(cd build-windows && "${ctest_run[@]}" -L windows)

stage ""
echo "== all tests passed"
