#!/usr/bin/env bash
# The long fuzz and soak run, under AddressSanitizer and UndefinedBehaviorSanitizer: libFuzzer on the
# demo parser and on the settings reader (tests/fuzz/*_fuzz.cpp) for a while each, then
# the game under millions of random game-like key reads.
#
#   tools/fuzz/run-fuzz.sh [--minutes M] [--reads N] [--seed S] [--build-dir DIR]
#
# Defaults: 10 minutes of parser fuzzing, 10,000,000 key reads from seed 1, build folder build-fuzz.
# Prints the parser fuzzer's last status line and the game's report (reads, games, game overs,
# endings, deepest floor). Findings stop the run with the sanitizer's report and a non-zero status;
# libFuzzer leaves the input that failed as DIR/tests/fuzz/crash-*, and the game run records its
# input to DIR/soak.kdemo, so `krast --headless --play DIR/soak.kdemo` replays it.
set -euo pipefail
cd "$(dirname "$0")/../.."

minutes=10
reads=10000000
seed=1
dir=build-fuzz
while [ $# -gt 0 ]; do
  case "$1" in
    --minutes) minutes=$2; shift 2 ;;
    --reads) reads=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --build-dir) dir=$2; shift 2 ;;
    *) echo "usage: tools/fuzz/run-fuzz.sh [--minutes M] [--reads N] [--seed S] [--build-dir DIR]" >&2; exit 2 ;;
  esac
done

echo "== building $dir (AddressSanitizer and UndefinedBehaviorSanitizer)"
mkdir -p "$dir"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKRAST_SANITIZE=address,undefined \
  -DKRAST_BENCH=OFF > "$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; exit 1; }
cmake --build "$dir" -j 2 --target krast demo_parser_fuzz settings_reader_fuzz

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# fuzz NAME FUZZER CORPUS PREFIX: libFuzzer on one reader for the minutes asked, from the corpus kept in
# the source tree and the one grown in the build folder; a finding stops the run with its report.
fuzz() {
  echo "== $1: libFuzzer for $minutes minutes"
  local corpus="$dir/tests/fuzz/$(basename "$3")" log="$dir/${4:-parser-}fuzz.log"
  mkdir -p "$corpus"
  "$dir/tests/fuzz/$2" -max_total_time=$((minutes * 60)) -print_final_stats=1 \
    -artifact_prefix="$dir/tests/fuzz/$4" "$corpus" "$3" 2> "$log" || { tail -n 60 "$log"; exit 1; }
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
  echo "corpus: $(ls "$corpus" | wc -l) inputs kept"
}
fuzz "demo parser" demo_parser_fuzzer tests/fuzz/corpus ""
fuzz "settings reader" settings_reader_fuzzer tests/fuzz/settings_corpus settings-

echo "== game: $reads game-like key reads from seed $seed"
start=$(date +%s)
"$dir/shell/krast" --headless --fuzz-reads "$reads" --fuzz-seed "$seed" --record "$dir/soak.kdemo" --force \
  --dump-state "$dir/soak.json"
echo "seconds $(( $(date +%s) - start ))"
echo "== no findings"
