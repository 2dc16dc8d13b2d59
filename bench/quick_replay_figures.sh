#!/usr/bin/env bash
# The quick replay's reads a second beside another build's, in one run on two cores: the replay bench's
# quick cases (the goal-seeking guided game and 2,000,000 reads of game-like input) of this build and of
# BASE_BENCH (the replay_bench of a build from an older commit), alternated so that both see the same load.
# Usage: BASE_BENCH=OLD/bench/replay_bench bench/quick_replay_figures.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
[[ $build == /* ]] || build=$PWD/$build
bench=$build/bench/replay_bench
rounds=${2:-3}
base=${BASE_BENCH:?BASE_BENCH names the replay_bench to compare with}
for program in "$bench" "$base"; do
  [[ -x $program ]] || { echo "quick_replay_figures: $program is not built" >&2; exit 1; }
done
filter='BM_(GuidedGame|GameLike2M)/quick:1'
figures() {
  taskset -c 0,1 "$1" --benchmark_filter="$filter" --benchmark_format=csv 2> /dev/null |
    awk -F, '/_median/ { gsub(/"/, "", $1); sub(/\/repeats.*/, "", $1); printf "%s %.2f\n", $1, $7 / 1e6 }'
}
echo "load $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq "$rounds"); do
  figures "$base" | sed "s/^/before round $round: /"
  figures "$bench" | sed "s/^/after  round $round: /"
done
echo "(M reads a second, the median of each case's repetitions)"
