#!/usr/bin/env bash
# The window's figures under a virtual display: CPU used idling at the title screen for 10 seconds,
# the tick period over 1,000 ticks (mean and 99th percentile), and the time to the first frame shown.
# Usage: bench/window_figures.sh [BUILD_DIR]   (default build, the release build `./build.sh play` makes;
# needs Xvfb and xvfb-run)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
krast=$build/shell/krast
[[ -x $krast ]] || { echo "window_figures: $krast not built (./build.sh play builds it)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/run.sh" <<'INNER'
#!/usr/bin/env bash
# Under xvfb-run: $1 the program, $2 the work folder.
set -euo pipefail
krast=$1 work=$2
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state  # the player's own settings stay untouched
hz=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# First frame: five fresh starts, each stopped once its first frame is shown.
for n in 1 2 3 4 5; do
  KRAST_TIMING_LOG=$work/start$n.log "$krast" 2> /dev/null &
  pid=$!
  sleep 1
  kill -TERM "$pid"
  wait "$pid" || true
done

# Idle and ticks: one run at the title screen for 1,000 ticks and more.
KRAST_TIMING_LOG=$work/ticks.log "$krast" 2> /dev/null &
pid=$!
sleep 2
before=$(cpu_ticks "$pid")
sleep 10
after=$(cpu_ticks "$pid")
echo "idle-cpu-percent $(awk -v a="$before" -v b="$after" -v hz="$hz" 'BEGIN {printf "%.2f", 100 * (b - a) / hz / 10}')" \
  > "$work/idle.txt"
sleep 46
kill -TERM "$pid"
wait "$pid" || true
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-noreset -screen 0 800x600x24" "$work/run.sh" "$PWD/$krast" "$work"

cat "$work/idle.txt"
awk '/^first-frame-ms/ {print $2}' "$work"/start*.log | sort -n |
  awk '{v[NR] = $1} END {printf "first-frame-ms median %.1f (of %d starts: min %.1f, max %.1f)\n", v[int((NR + 1) / 2)], NR, v[1], v[NR]}'
awk '/^window-open-ms/ {print $2}' "$work"/start*.log | sort -n |
  awk '{v[NR] = $1} END {printf "window-open-ms median %.1f\n", v[int((NR + 1) / 2)]}'
awk '/^tick-ms/ {print $2}' "$work/ticks.log" | head -1001 |
  awk 'NR > 1 {print $1 - last} {last = $1}' | sort -n |
  awk '{v[NR] = $1; sum += $1} END {
         printf "tick-period-ms over %d ticks: mean %.3f, p50 %.3f, p99 %.3f, max %.3f\n",
                NR, sum / NR, v[int(NR * 0.5)], v[int(NR * 0.99)], v[NR]}'
