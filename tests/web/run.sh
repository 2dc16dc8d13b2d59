#!/usr/bin/env bash
# The browser tests: builds the web version, installs playwright-core (tests/web/package-lock.json) and
# runs every tests/web/*.test.mjs in Debian's headless Chromium. KRAST_BINARY names the desktop program
# whose headless runs the browser must agree with (default build-test/shell/krast).
set -euo pipefail
cd "$(dirname "$0")/../.."
export KRAST_BINARY=${KRAST_BINARY:-$PWD/build-test/shell/krast}
[ -x "$KRAST_BINARY" ] || { echo "tests/web: no desktop program at $KRAST_BINARY" >&2; exit 1; }
tools/web/build.sh
if ! command -v npm > /dev/null; then  # Node.js without its package manager (Debian's own nodejs)
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get install -y --no-install-recommends npm
fi
cd tests/web
npm ci --no-audit --no-fund --loglevel=error
# A hang fails the run within twenty minutes (each test also has its own limit, see support.mjs).
timeout --kill-after=10 1200 node --test --test-concurrency=1 ./*.test.mjs ||
  { status=$?; [ $status -ne 124 ] || echo "tests/web: the browser tests ran past twenty minutes" >&2; exit $status; }
