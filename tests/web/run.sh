#!/usr/bin/env bash
# The browser tests: builds the web version, installs playwright-core (tests/web/package-lock.json) and
# runs every tests/web/*.test.mjs in Debian's headless Chromium. KRAST_BINARY names the desktop program
# whose headless runs the browser must agree with (default: the normal build's, build-test/shell/krast,
# brought up to date with the sources first).
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ -z "${KRAST_BINARY:-}" ]; then
  [ -f build-test/build.ninja ] ||
    { echo "tests/web: no normal build in build-test to compare with (tools/dev/run-tests.sh normal makes it)" >&2; exit 1; }
  cmake --build build-test --target krast
  export KRAST_BINARY=$PWD/build-test/shell/krast
fi
[ -x "$KRAST_BINARY" ] || { echo "tests/web: no desktop program at $KRAST_BINARY" >&2; exit 1; }
[ -x "${KRAST_CHROMIUM:-/usr/bin/chromium}" ] ||
  { echo "tests/web: Chromium is not installed at ${KRAST_CHROMIUM:-/usr/bin/chromium} (tools/dev/setup.sh test installs it)" >&2; exit 1; }
for tool in node npm; do  # Debian's nodejs comes without npm, its package manager
  command -v $tool > /dev/null ||
    { echo "tests/web: $tool is not installed (tools/dev/setup.sh test installs it)" >&2; exit 1; }
done
tools/web/build.sh
cd tests/web
npm ci --no-audit --no-fund --loglevel=error
# A hang fails the run within twenty minutes (each test also has its own limit, see support.mjs).
timeout --kill-after=10 1200 node --test --test-concurrency=1 ./*.test.mjs ||
  { status=$?; [ $status -ne 124 ] || echo "tests/web: the browser tests ran past twenty minutes" >&2; exit $status; }
