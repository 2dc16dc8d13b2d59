#!/bin/sh
# The display going away ends the game as a quit does: the X server killed (a log-out, a crash), another
# program killing the window's connection (xdotool windowkill), or destroying the window. Each time the
# recording, the session and the state dump are written, the program says why on one line and exits 0;
# the recording and the session replay headless to the dump. Each case runs on a virtual X display of its
# own (Xvfb), which the first case kills.
# Usage: display_lost_test.sh KRAST CLOSE_WINDOW. Exits 77 (skipped) without Xvfb or xdotool.
set -u
krast=$1
close_window=$2
command -v Xvfb > /dev/null && command -v xdotool > /dev/null || { echo "no Xvfb or xdotool: skipped"; exit 77; }
helpers=$(cd "$(dirname "$0")" && pwd)/xdotool_helpers.sh
work=$(mktemp -d)
xvfb=""
# The display of the case under way is stopped whatever way the case ends.
stop_display() {
  [ -n "$xvfb" ] || return 0
  kill "$xvfb" 2> /dev/null
  wait "$xvfb" 2> /dev/null
  xvfb=""
}
trap 'stop_display; kill $(jobs -p) 2> /dev/null; rm -rf "$work"' EXIT
trap 'exit 143' INT TERM HUP
cd "$work"
. "$helpers"

# Starts a virtual X display of its own (Xvfb picks a free number: -displayfd) and sets DISPLAY to it.
start_display() {
  rm -f display.fifo
  mkfifo display.fifo
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 800x600x24 3> display.fifo < /dev/null > "xvfb-$1.log" 2>&1 &
  xvfb=$!
  read -r number < display.fifo || number=""
  [ -n "$number" ] || { fail "$1: the virtual X display did not start"; cat "xvfb-$1.log"; return 1; }
  export DISPLAY=":$number"
}

for how in server-killed connection-killed window-destroyed; do
  stop_display
  start_display $how || continue
  export XDG_CONFIG_HOME="$work/$how/config" XDG_STATE_HOME="$work/$how/state"
  mkdir -p "$XDG_CONFIG_HOME/krast"
  printf '[help]\ntold = true\n' > "$XDG_CONFIG_HOME/krast/settings.toml"
  "$krast" --record "$how.kdemo" --dump-state "$how.json" 2> "$how.err" &
  pid=$!
  win=$(window_of $pid) || { fail "$how: no window"; kill $pid; continue; }
  # Space starts a game once the title takes it; the session is written from the first read in the
  # dungeon on (after the start's sound).
  for _ in $(seq 60); do
    [ -s "$XDG_STATE_HOME/krast/session.kdemo" ] && break
    hold space 0.3
  done
  wait_file "$XDG_STATE_HOME/krast/session.kdemo" 300 || { fail "$how: no game was started"; cat "$how.kdemo"; }
  hold Down 0.5
  # The last moments are the ones a recording rewritten once a second would lose.
  xdotool keydown Right
  case $how in
    server-killed) kill $xvfb ;;
    connection-killed) xdotool windowkill "$win" ;;
    window-destroyed) "$close_window" --destroy "$win" ;;
  esac
  wait_end=0
  for _ in $(seq 100); do kill -0 $pid 2> /dev/null || { wait_end=1; break; }; sleep 0.1; done
  [ $wait_end = 1 ] || { fail "$how: the program did not end within 10 s"; kill -9 $pid; }
  wait $pid
  status=$?
  [ $status -eq 0 ] || { fail "$how: exit status $status"; cat "$how.err"; }
  case $how in
    window-destroyed) said="the window was destroyed by another program; the game ends as at a quit" ;;
    *) said="the display :[0-9]* went away (.*); the game ends as at a quit" ;;
  esac
  grep -q "$said" "$how.err" || { fail "$how: no line says why the game ended"; cat "$how.err"; }
  [ -s "$how.json" ] || { fail "$how: no state dump"; continue; }
  grep -q '"floorNo":1' "$how.json" || fail "$how: the game had not started"
  "$krast" --headless --play "$how.kdemo" --dump-state "$how-replay.json" ||
    fail "$how: the recording does not replay"
  cmp -s "$how.json" "$how-replay.json" ||
    { fail "$how: the recording lost the last moments"; show_difference "$how.json" "$how-replay.json"; }
  "$krast" --headless --play "$XDG_STATE_HOME/krast/session.kdemo" --dump-state "$how-session.json" ||
    fail "$how: no session to continue"
  cmp -s "$how.json" "$how-session.json" || fail "$how: the session lost the last moments"
done
stop_display
exit $((failures > 0))
