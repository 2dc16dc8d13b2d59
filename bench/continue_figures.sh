#!/usr/bin/env bash
# Continuing a long session in the window, under a virtual display: the time from the program's start to
# the hand-over (the state dump --continue writes then) and the CPU it took; the memory at its peak and
# held after the hand-over (measured in a second run without --dump-state, which would add the dump's
# own memory), and the CPU standing still after it (the session written again as it grows); and, for
# comparison, replaying the session headless. A session of N reads of game-like input (default 2,000,000,
# recorded with --fuzz-reads); BASE_KRAST names another build's program to measure side by side (e.g. one
# built from an older commit), printed as ratios.
# Usage: bench/continue_figures.sh [BUILD_DIR] [READS]   (default build, the release build `./build.sh play`
# makes; needs Xvfb and xvfb-run)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
reads=${2:-2000000}
krast=$PWD/$build/shell/krast
[[ -x $krast ]] || { echo "continue_figures: $krast not built (./build.sh play builds it)" >&2; exit 1; }
base=${BASE_KRAST:-}
[[ -z $base || -x $base ]] || { echo "continue_figures: BASE_KRAST=$base is not a program" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
session=$work/session.kdemo
"$krast" --headless --fuzz-reads "$reads" --fuzz-seed 2026 --record "$session" > /dev/null
echo "session: $reads reads in $(($(wc -l < "$session") - 1)) lines, $(wc -c < "$session") bytes; load $(cut -d' ' -f1-3 /proc/loadavg)"

cat > "$work/run.sh" <<'INNER'
#!/usr/bin/env bash
# Under xvfb-run: $1 the program, $2 the session, $3 a label. Prints one line of figures.
set -euo pipefail
krast=$1 session=$2 label=$3
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/state/krast" "$home/config/krast"
printf '[help]\ntold = true\n' > "$home/config/krast/settings.toml"
export XDG_STATE_HOME=$home/state XDG_CONFIG_HOME=$home/config SDL_AUDIODRIVER=dummy
now_ms() { date +%s%3N; }
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

# The time to the hand-over, and the CPU it took.
cp "$session" "$home/state/krast/session.kdemo"
start=$(now_ms)
"$krast" --continue --dump-state "$home/handover.json" 2> /dev/null &
pid=$!
until [[ -s $home/handover.json ]]; do sleep 0.01; done
handover=$(($(now_ms) - start)) cpu=$(($(ticks "$pid") * 1000 / hz))
kill -TERM "$pid"
wait "$pid" || true

# Memory, without the dump: the replay is over when the program's CPU time stops growing; then past a
# write of the session.
cp "$session" "$home/state/krast/session.kdemo"
"$krast" --continue 2> /dev/null &
pid=$!
previous=-1
for _ in $(seq 600); do
  sleep 0.25
  now=$(ticks "$pid")
  [[ $now -eq $previous ]] && break
  previous=$now
done
sleep 6
peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status") held=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
# Standing still after the hand-over: the session grows by a count, and is written again every 5 s.
before=$(ticks "$pid")
sleep 10
still=$(awk -v t=$(($(ticks "$pid") - before)) -v hz="$hz" 'BEGIN {printf "%.1f", t / hz * 10}')
kill -TERM "$pid"
wait "$pid" || true
echo "$label: hand-over after $handover ms, CPU $cpu ms; memory peak $((peak / 1024)) MiB, held after $((held / 1024)) MiB; standing still after it $still % of a core"
INNER
chmod +x "$work/run.sh"

headless() {
  /usr/bin/time -f "%e %U %M" "$1" --headless --play "$session" 2>&1 | tail -1 |
    awk -v label="$2" '{printf "%s headless replay: %d ms, CPU %d ms, peak %d MiB\n", label, $1 * 1000, $2 * 1000, $3 / 1024}'
}
headless "$krast" "krast"
[[ -z $base ]] || headless "$base" "base"
for n in 1 2 3; do
  line=$(xvfb-run -a -s "-noreset -screen 0 800x600x24" "$work/run.sh" "$krast" "$session" "krast")
  echo "$line"
  if [[ -n $base ]]; then
    other=$(xvfb-run -a -s "-noreset -screen 0 800x600x24" "$work/run.sh" "$base" "$session" "base")
    echo "$other"
    a=$(sed -E 's/.*after ([0-9]+) ms.*/\1/' <<< "$line") b=$(sed -E 's/.*after ([0-9]+) ms.*/\1/' <<< "$other")
    echo "ratio krast/base to the hand-over: $(awk -v a="$a" -v b="$b" 'BEGIN {printf "%.2f", a / b}')"
  fi
done
