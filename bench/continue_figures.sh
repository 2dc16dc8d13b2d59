#!/usr/bin/env bash
# Continuing a long session in the window, under a virtual display: the time from the program's start
# to the hand-over (the state dump --continue writes then), for a session of N reads of game-like input
# (default 2,000,000, recorded with --fuzz-reads); and, for comparison, replaying it headless.
# Usage: bench/continue_figures.sh [BUILD_DIR] [READS]   (default build, the release build `./build.sh play`
# makes; needs Xvfb and xvfb-run)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
reads=${2:-2000000}
krast=$PWD/$build/shell/krast
[[ -x $krast ]] || { echo "continue_figures: $krast not built (./build.sh play builds it)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/state/krast" "$work/config/krast"
printf '[help]\ntold = true\n' > "$work/config/krast/settings.toml"
"$krast" --headless --fuzz-reads "$reads" --fuzz-seed 2026 --record "$work/state/krast/session.kdemo" > /dev/null
echo "session: $reads reads in $(($(wc -l < "$work/state/krast/session.kdemo") - 1)) lines, $(wc -c < "$work/state/krast/session.kdemo") bytes"

now_ms() { date +%s%3N; }
start=$(now_ms)
"$krast" --headless --play "$work/state/krast/session.kdemo"
echo "headless replay: $(($(now_ms) - start)) ms"

cat > "$work/run.sh" <<'INNER'
#!/usr/bin/env bash
# Under xvfb-run: $1 the program, $2 the work folder. Three continues, each stopped after its hand-over.
set -euo pipefail
krast=$1 work=$2
export XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config SDL_AUDIODRIVER=dummy
now_ms() { date +%s%3N; }
for n in 1 2 3; do
  start=$(now_ms)
  "$krast" --continue --dump-state "$work/handover$n.json" 2> /dev/null &
  pid=$!
  until [[ -s $work/handover$n.json ]]; do sleep 0.01; done
  echo "continue to hand-over: $(($(now_ms) - start)) ms"
  kill -TERM "$pid"
  wait "$pid" || true
done
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-noreset -screen 0 800x600x24" "$work/run.sh" "$krast" "$work"
