#!/usr/bin/env bash
# What the window writes to disk for its session: bytes written a minute while the player stands still in a
# continued game, and a minute while playing on, for sessions of a few sizes, read from /proc/PID/io
# (write_bytes: what reached the disk's queue, whole pages, file copies and flushes included; not wchar,
# which counts the X connection's writes too). Run for this build and,
# side by side, for another program (an earlier build) to compare.
# Usage: bench/session_write_figures.sh [KRAST [BASE_KRAST]]   (default build-test/shell/krast, no base)
#   WRITE_SECONDS   length of each measurement (default 30; figures are scaled to a minute)
#   WRITE_SIZES     session sizes, as copies of the guided reference game (83 KB each; default "1 16 64")
# Needs Xvfb (xvfb-run) and xdotool; Openbox when installed (for the keyboard focus).
set -euo pipefail
cd "$(dirname "$0")/.."
krast=$(realpath "${1:-build-test/shell/krast}")
base=${2:+$(realpath "$2")}
seconds=${WRITE_SECONDS:-30}
sizes=${WRITE_SIZES:-1 16 64}
for tool in xvfb-run xdotool; do
  command -v $tool > /dev/null || { echo "session_write_figures: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for copies in $sizes; do
  for _ in $(seq "$copies"); do tail -n +2 tests/fixtures/demos/guided-6.kdemo; done |
    { echo "KRAST-DEMO 1"; cat; } > "$work/session-$copies.kdemo"
done

cat > "$work/run.sh" <<'INNER'
#!/usr/bin/env bash
# Under xvfb-run: $1 work folder, $2 seconds, $3 program, $4 session; prints the bytes written standing
# still, then playing.
set -uo pipefail
work=$1 seconds=$2 krast=$3 session=$4
command -v openbox > /dev/null && { openbox --sm-disable > /dev/null 2>&1 & sleep 1; }
home=$(mktemp -d -p "$work")
export XDG_STATE_HOME=$home/state XDG_CONFIG_HOME=$home/config SDL_AUDIODRIVER=dummy
mkdir -p "$XDG_STATE_HOME/krast" "$XDG_CONFIG_HOME/krast"
cp "$session" "$XDG_STATE_HOME/krast/session.kdemo"
printf '[help]\ntold = true\n' > "$XDG_CONFIG_HOME/krast/settings.toml"
"$krast" --continue --dump-state "$home/handed.json" 2> "$home/err" &
pid=$!
for _ in $(seq 600); do [ -s "$home/handed.json" ] && break; sleep 0.1; done
[ -s "$home/handed.json" ] || { echo "no hand-over" >&2; cat "$home/err" >&2; kill $pid; exit 1; }
win=$(xdotool search --sync --pid $pid --name Krast | head -n 1)
xdotool windowfocus --sync "$win" 2> /dev/null
written() { awk '/^write_bytes/ {print $2}' "/proc/$pid/io"; }
# A few steps first, so the session is this run's (its first write, whole, is not counted), then a flush.
for k in Left Right; do xdotool keydown $k; sleep 0.3; xdotool keyup $k; sleep 0.2; done
sleep 6
a=$(written)
sleep "$seconds"
b=$(written)
end=$((SECONDS + seconds))
while [ $SECONDS -lt $end ]; do
  for k in Left Up Right Down; do xdotool keydown $k; sleep 0.25; xdotool keyup $k; sleep 0.1; done
done
c=$(written)
xdotool key ctrl+q
wait $pid
echo "$((b - a)) $((c - b))"
INNER
chmod +x "$work/run.sh"

per_minute() { echo $(($1 * 60 / seconds)); }
printf '%-8s %10s %22s %22s\n' program session "standing still B/min" "playing B/min"
for program in "$krast" ${base:+"$base"}; do
  name=$([ "$program" = "$krast" ] && echo this || echo base)
  for copies in $sizes; do
    session=$work/session-$copies.kdemo
    read -r still play < <(xvfb-run -a -s "-screen 0 800x600x24" "$work/run.sh" "$work" "$seconds" "$program" "$session")
    printf '%-8s %10s %22s %22s\n' "$name" "$(stat -c %s "$session")" "$(per_minute "$still")" "$(per_minute "$play")"
  done
done
