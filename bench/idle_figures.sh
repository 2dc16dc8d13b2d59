#!/usr/bin/env bash
# The window's cost at rest under a virtual display: the share of one core and the wake-ups of each
# thread over a wait at the title screen, and over one standing still in a game started with Space;
# for this build, for the build of an earlier revision side by side (as ratios), and for peers installed.
# Usage: bench/idle_figures.sh [BUILD_DIR]   (default build, the release build `./build.sh play` makes)
#   IDLE_SECONDS   length of each wait (default 30)
#   IDLE_BASE      revision to build and compare with (default aad8664), a krast program, or "none"
#   IDLE_AUDIO     SDL audio drivers to try (default "dummy alsa pulse"; a driver without a device is
#                  skipped)
# Needs Xvfb and xvfb-run, xdotool; Openbox when installed (for the keyboard focus).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
krast=$PWD/$build/shell/krast
seconds=${IDLE_SECONDS:-30}
base=${IDLE_BASE:-aad8664}
drivers=${IDLE_AUDIO:-dummy alsa pulse}
[[ -x $krast ]] || { echo "idle_figures: $krast not built (./build.sh play builds it)" >&2; exit 1; }
for tool in xvfb-run xdotool; do
  command -v $tool > /dev/null || { echo "idle_figures: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d)
cleanup() {
  [[ -d $work/base-tree ]] && git worktree remove --force "$work/base-tree" > /dev/null 2>&1
  [[ -n ${IDLE_KEEP:-} ]] && echo "kept $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT

# The earlier build: a program as it is, or the revision built in a worktree of its own.
base_krast=
if [[ $base != none ]]; then
  if [[ -x $base ]]; then
    base_krast=$(realpath "$base")
  else
    echo "building $base for comparison..." >&2
    git worktree add --detach "$work/base-tree" "$base" > /dev/null 2>&1
    cmake -S "$work/base-tree" -B "$work/base-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DKRAST_TESTS=OFF -DKRAST_BENCH=OFF > "$work/base-configure.log" 2>&1 || { cat "$work/base-configure.log" >&2; exit 1; }
    cmake --build "$work/base-build" -j2 --target krast > "$work/base-build.log" 2>&1 ||
      { tail -20 "$work/base-build.log" >&2; exit 1; }
    base_krast=$work/base-build/shell/krast
  fi
fi

cat > "$work/run.sh" <<'INNER'
#!/usr/bin/env bash
# Under xvfb-run: $1 the work folder, $2 the seconds, then "name|scene|driver|command" lines on stdin.
set -uo pipefail
work=$1 seconds=$2
hz=$(getconf CLK_TCK)
if command -v openbox > /dev/null; then
  openbox --sm-disable > /dev/null 2>&1 &
  wm=$!
  sleep 1
fi
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# One line a thread: id, name, voluntary plus involuntary switches, CPU clock ticks, and nanoseconds on
# a CPU from the scheduler's own count (exact, where the clock ticks are samples: a thread that wakes
# on a timer is often running when the tick is taken, and is charged a whole one).
switches() {
  for task in /proc/"$1"/task/*; do
    printf '%s %s %s %s %s\n' "${task##*/}" "$(tr ' ' _ < "$task/comm")" \
      "$(awk '/ctxt_switches/ {n += $2} END {print n}' "$task/status")" "$(cpu_ticks "$1/task/${task##*/}")" \
      "$(awk '{print $1}' "$task/schedstat" 2> /dev/null || echo 0)"
  done 2> /dev/null | awk 'NF == 5'  # a thread that ended while read is left out
}
n=0
while IFS='|' read -r name scene driver command; do
  n=$((n + 1))
  export XDG_CONFIG_HOME=$work/config$n XDG_STATE_HOME=$work/state$n SDL_AUDIODRIVER=$driver
  $command > "$work/out$n.txt" 2>&1 &
  pid=$!
  sleep 5  # past the start, and the three seconds before a silent sound device is closed
  if ! kill -0 "$pid" 2> /dev/null; then
    echo "$name|$scene|$driver|did not start"
    continue
  fi
  if [[ $driver != - ]] && grep -q "no sound device" "$work/out$n.txt"; then
    kill -TERM "$pid"; wait "$pid" 2> /dev/null
    echo "$name|$scene|$driver|no sound device"
    continue
  fi
  if [[ $scene == play ]]; then  # Space starts a game from the title screen
    window=$(xdotool search --pid "$pid" --name "Krast" 2> /dev/null | head -n 1)
    [[ -n $window ]] && xdotool windowfocus --sync "$window" 2> /dev/null
    xdotool keydown space; sleep 0.5; xdotool keyup space; sleep 3
  fi
  before=$(cpu_ticks "$pid")
  switches "$pid" > "$work/before$n"
  sleep "$seconds"
  after=$(cpu_ticks "$pid")
  switches "$pid" > "$work/after$n"
  kill -TERM "$pid"
  wait "$pid" 2> /dev/null
  percent=$(awk -v a="$before" -v b="$after" -v hz="$hz" -v s="$seconds" 'BEGIN {printf "%.3f", 100 * (b - a) / hz / s}')
  # Each thread alive at the end (one that started during the wait counts from 0): its wake-ups a
  # second, and its CPU clock ticks over the wait.
  threads=$(awk -v s="$seconds" 'NR == FNR {was[$1] = $3; cpu[$1] = $4; ns[$1] = $5; next}
      {printf "%s%s:%.1f/s,%dt,%.2fms", sep, $2, ($3 - was[$1]) / s, $4 - cpu[$1], ($5 - ns[$1]) / 1e6; sep = " "}' \
    "$work/before$n" "$work/after$n")
  exact=$(awk -v s="$seconds" 'NR == FNR {ns[$1] = $5; next} {sum += $5 - ns[$1]} END {printf "%.4f", 100 * sum / 1e9 / s}' \
    "$work/before$n" "$work/after$n")
  ended=$(awk 'NR == FNR {now[$1] = 1; next} !($1 in now) {printf "%s%s", sep, $2; sep = ","}' \
    "$work/after$n" "$work/before$n")
  echo "$name|$scene|$driver|$percent (scheduler: $exact%)|$threads${ended:+ (ended during the wait: $ended)}"
done
[[ -n ${wm:-} ]] && kill "$wm" 2> /dev/null
exit 0
INNER
chmod +x "$work/run.sh"

{
  for driver in $drivers; do
    for scene in title play; do
      echo "krast|$scene|$driver|$krast"
      [[ -n $base_krast ]] && echo "base|$scene|$driver|$base_krast"
    done
  done
  # Peers at rest, when installed: another window that idles.
  for peer in xeyes xclock; do
    command -v $peer > /dev/null && echo "$peer|idle|-|$peer"
  done
} > "$work/plan.txt"
xvfb-run -a -s "-noreset -screen 0 800x600x24" "$work/run.sh" "$work" "$seconds" < "$work/plan.txt" > "$work/results.txt"

echo "cpu-percent of one core from the clock ticks, and from the scheduler's count of threads alive at the end;"
echo "per thread name:wake-ups a second,CPU clock ticks ($(getconf CLK_TCK) a second),time on a CPU; over ${seconds}s each"
echo "(krast: $build${base_krast:+; base: $base})"
while IFS='|' read -r name scene driver percent threads; do
  printf '%-6s %-5s audio=%-6s cpu %s  %s\n' "$name" "$scene" "$driver" "${percent/ (/% (}" "$threads"
done < "$work/results.txt"
if [[ -n $base_krast ]]; then
  awk -F'|' '$4 ~ /^[0-9.]+ / {split($4, f, /[ :%)]+/); cpu[$1 "|" $2 "|" $3] = f[1]; exact[$1 "|" $2 "|" $3] = f[3]}
    END {for (k in cpu) {split(k, p, "|"); if (p[1] != "krast") continue
           b = cpu["base|" p[2] "|" p[3]]; e = exact["base|" p[2] "|" p[3]]
           if (b != "") printf "ratio krast/base %s audio=%s: cpu %s, scheduler %s\n", p[2], p[3],
             (b > 0 ? sprintf("%.2f", cpu[k] / b) : "n/a (base 0)"), (e > 0 ? sprintf("%.2f", exact[k] / e) : "n/a")}}' \
    "$work/results.txt" | sort
fi
