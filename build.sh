#!/usr/bin/env bash
# The commands of the README: './build.sh play' builds and starts the game, './build.sh test' runs every test,
# './build.sh windows' cross-builds the Windows zip into dist/.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)

configure_and_build() {  # build-dir, extra cmake arguments...
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
  cmake --build "$dir" -j "$jobs"
}

case "${1:-play}" in
  play)
    tools/dev/setup.sh
    configure_and_build build -DCMAKE_BUILD_TYPE=Release -DKRAST_TESTS=OFF -DKRAST_BENCH=OFF
    shift || true
    exec build/shell/krast "$@"
    ;;
  test)
    tools/dev/setup.sh
    tools/dev/run-tests.sh
    ;;
  windows)
    tools/dev/setup.sh
    tools/windows/build.sh
    ;;
  *)
    echo "usage: ./build.sh [play|test|windows]" >&2
    exit 2
    ;;
esac
