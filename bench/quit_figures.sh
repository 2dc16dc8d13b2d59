#!/usr/bin/env bash
# How quickly quitting looks done, under a virtual display (with Openbox when it is installed, so the
# window has a frame as on a desktop): for each state (the title, in play, fullscreen, after Continue)
# and each way of quitting (Ctrl+Q, SIGTERM), five runs; the time from the quit to the window leaving
# the screen, and to the program's end (the settings and the session written, each flushed to disk);
# then, for the slowest quit of each, when each step of it ended (KRAST_QUIT_LOG).
# Usage: bench/quit_figures.sh [BUILD_DIR]   (default build, the release build `./build.sh play` makes;
# needs Xvfb, xvfb-run and xdotool)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
krast=$PWD/$build/shell/krast
[[ -x $krast ]] || { echo "quit_figures: $krast not built (./build.sh play builds it)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp tests/fixtures/demos/play-5.kdemo "$work/saved.kdemo"

cat > "$work/run.sh" <<'INNER'
#!/usr/bin/env bash
# Under xvfb-run: $1 the program, $2 the work folder.
set -euo pipefail
krast=$1 work=$2
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state SDL_AUDIODRIVER=dummy
if command -v openbox > /dev/null; then
  openbox --sm-disable > /dev/null 2>&1 &
  sleep 1
fi
now_ms() { date +%s%3N; }
for state in title play fullscreen continued; do
  for how in ctrl-q sigterm; do
    for n in 1 2 3 4 5; do
      rm -rf "$work/config" "$work/state"
      mkdir -p "$work/config/krast" "$work/state/krast"
      printf '[help]\ntold = true\n' > "$work/config/krast/settings.toml"
      [[ $state = fullscreen ]] && printf '[window]\nfullscreen = true\n' >> "$work/config/krast/settings.toml"
      args=()
      [[ $state = continued ]] && { cp "$work/saved.kdemo" "$work/state/krast/session.kdemo"; args=(--continue); }
      KRAST_QUIT_LOG=$work/steps-$state-$how-$n.txt "$krast" "${args[@]}" 2> /dev/null &
      pid=$!
      win=""
      until [[ -n $win ]]; do sleep 0.1; win=$(xdotool search --onlyvisible --pid $pid --name Krast 2> /dev/null | head -n 1 || true); done
      xdotool windowfocus --sync "$win" 2> /dev/null || true
      sleep 1.5
      if [[ $state = play || $state = fullscreen ]]; then
        xdotool keydown space; sleep 1.5; xdotool keyup space; sleep 0.5
      fi
      [[ $state = continued ]] && sleep 2
      start=$(now_ms)
      if [[ $how = sigterm ]]; then kill -TERM $pid; else xdotool key ctrl+q; fi
      while xdotool search --onlyvisible --pid $pid --name Krast > /dev/null 2>&1; do sleep 0.005; done
      gone=$(now_ms)
      wait $pid || true
      echo "$state $how $((gone - start)) $(($(now_ms) - start)) $n" >> "$work/quits.txt"
    done
  done
done
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-noreset -screen 0 1024x768x24" "$work/run.sh" "$krast" "$work"

echo "quit: ms to the window gone / to the program's end, median and max of 5 (Openbox: $(command -v openbox > /dev/null && echo yes || echo no))"
awk '{key = $1 " " $2; gone[key] = gone[key] " " $3; end[key] = end[key] " " $4} END {for (k in gone) print k "|" gone[k] "|" end[k]}' "$work/quits.txt" |
  sort | while IFS='|' read -r key gone end; do
    g=$(tr ' ' '\n' <<< "$gone" | sed '/^$/d' | sort -n | awk '{v[NR] = $1} END {printf "%d / max %d", v[int((NR + 1) / 2)], v[NR]}')
    e=$(tr ' ' '\n' <<< "$end" | sed '/^$/d' | sort -n | awk '{v[NR] = $1} END {printf "%d / max %d", v[int((NR + 1) / 2)], v[NR]}')
    printf '  %-20s window gone %-16s ended %s\n' "$key" "$g" "$e"
  done
echo "the slowest quit of each: ms from the loop seeing the quit to the end of each step"
sort -k1,2 -k4,4n "$work/quits.txt" | awk '{slowest[$1 " " $2] = $5} END {for (k in slowest) print k, slowest[k]}' | sort |
  while read -r state how n; do
    printf '  %-20s %s\n' "$state $how" "$(tr '\n' ' ' < "$work/steps-$state-$how-$n.txt" 2> /dev/null)"
  done
