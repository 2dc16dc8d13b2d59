#!/bin/sh
# Quitting hides the window before anything is written: in play (Ctrl+Q, the close button, SIGTERM),
# fullscreen, with the key settings open and after Continue, the window is gone from the screen while
# the settings file or the session file still waits to be written. The two files are FIFOs here, so a
# write waits until the test reads it: the window is looked at while the program cannot have finished.
# Prints how long each window took to go (never a pass condition).
# Usage: window_quit_order_test.sh KRAST CLOSE_WINDOW FIXTURES_DIR [openbox]. With openbox, under that
# window manager. Exits 77 (skipped) without a display, xdotool, or the window manager asked for.
set -u
krast=$1
close_window=$2
fixtures=$3
wm=${4:-none}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xdotool_prelude.sh"
. "$here/window_manager.sh"
start_window_manager "$wm"

settings="$XDG_CONFIG_HOME/krast/settings.toml"
session="$XDG_STATE_HOME/krast/session.kdemo"
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Whether window $1 is mapped (viewable) on the screen.
shown() { xdotool search --onlyvisible --pid "$2" --name Krast 2> /dev/null | grep -qx "$1"; }
# Waits up to 10 s for window $1 of process $2 to leave the screen; prints the milliseconds since $3.
wait_gone() {
  for _ in $(seq 200); do
    shown "$1" "$2" || { echo $(($(now_ms) - $3)); return 0; }
    sleep 0.05
  done
  return 1
}
# Waits up to 30 s for the game of recording $1 to be in play (its session is written only then), as
# the recording replayed headless shows; keeps a key going meanwhile.
wait_play() {
  for _ in $(seq 30); do
    "$krast" --headless --play "$1" --dump-state "$1.json" 2> /dev/null && ! grep -q '"floorNo":0' "$1.json" && return 0
    hold Down 0.3; hold Right 0.3
  done
  return 1
}
# Reads FIFO $1 (the program's write waits for it), within 30 s.
drain() { timeout 30 cat "$1" > "$2" || fail "$case: $1 was never written"; }

for case in ctrl-q close sigterm fullscreen keys continued; do
  rm -rf "$XDG_CONFIG_HOME" "$XDG_STATE_HOME"
  mkdir -p "$XDG_CONFIG_HOME/krast" "$XDG_STATE_HOME/krast"
  case $case in
    fullscreen) printf '[window]\nfullscreen = true\n[help]\ntold = true\n' > "$settings" ;;
    keys) printf '[help]\ntold = true\n' > "$settings" ;;  # opening the key settings saves them
    *) mkfifo "$settings" ;;
  esac
  case $case in
    continued) cp "$fixtures/demos/play-5.kdemo" "$session" ;;
    *) mkfifo "$session" ;;
  esac
  if [ $case = continued ]; then
    "$krast" --continue --dump-state handed.json 2> "$case.err" &
  else
    "$krast" --record "$case.kdemo" 2> "$case.err" &  # the recording shows when the game has started
  fi
  pid=$!
  win=$(window_of $pid) || { fail "$case: no window"; kill $pid; continue; }
  if [ $case = continued ]; then
    wait_file handed.json 600 || fail "$case: the keyboard was never handed over"
  else
    start_game "$case.kdemo"
    wait_play "$case.kdemo" || fail "$case: the game did not start"
  fi
  for k in Down Right; do hold "$k" 0.3; done
  [ $case = keys ] && { xdotool key alt+v; sleep 0.3; xdotool key k; sleep 0.5; }
  shown "$win" $pid || fail "$case: the window is not on the screen before quitting"
  started=$(now_ms)
  case $case in
    close) "$close_window" "$win" ;;
    sigterm) kill -TERM $pid ;;
    *) xdotool key ctrl+q ;;
  esac
  took=$(wait_gone "$win" $pid "$started") || fail "$case: the window stayed on the screen while a file was being written"
  echo "quit-to-window-gone-ms $case ${took:-never} ($wm)"
  kill -0 $pid 2> /dev/null || fail "$case: the program ended without waiting for its files"
  if [ -p "$settings" ]; then
    drain "$settings" settings.out
    grep -q '^\[window\]' settings.out || fail "$case: the settings written lack the window's place"
  fi
  if [ -p "$session" ]; then
    shown "$win" $pid && fail "$case: the window is on the screen while the session is being written"
    drain "$session" session.out
    awk 'NR > 1 && $1 == 16 {found = 1} END {exit !found}' session.out || fail "$case: the session written lacks the game"
  fi
  wait $pid || fail "$case: exit status $?"
done

[ $failures -eq 0 ] && echo "all passed"
[ $failures -eq 0 ] || for f in *.err; do echo "== $f"; grep -v ALSA "$f"; done
exit $((failures > 0))
