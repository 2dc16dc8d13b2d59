#!/usr/bin/env bash
# The two commands of the README: './build.sh play' builds and starts the game, './build.sh test' runs every test.
set -euo pipefail
cd "$(dirname "$0")"

case "${1:-play}" in
  play)
    tools/dev/setup.sh play
    tools/dev/configure-and-build.sh build -DCMAKE_BUILD_TYPE=Release -DKRAST_TESTS=OFF -DKRAST_BENCH=OFF
    shift || true
    exec build/shell/krast "$@"
    ;;
  test)
    tools/dev/setup.sh all
    tools/dev/run-tests.sh
    ;;
  *)
    echo "usage: ./build.sh [play|test]" >&2
    exit 2
    ;;
esac
