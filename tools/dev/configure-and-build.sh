#!/usr/bin/env bash
# Configures a build folder with CMake and Ninja and builds it; the configure output goes to DIR/configure.log
# and is shown only when configuring fails. KRAST_JOBS sets how many jobs build at once (default: every core).
#   tools/dev/configure-and-build.sh DIR [CMAKE_ARGUMENT...]
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=$1
shift
mkdir -p "$dir"
cmake -S . -B "$dir" -G Ninja "$@" > "$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; exit 1; }
cmake --build "$dir" -j "${KRAST_JOBS:-$(nproc)}"
