#!/bin/sh
# Quitting hides the window before anything is written: in play (Ctrl+Q, the close button),
# fullscreen, with the key settings open and after Continue, the window is gone from the screen while
# the settings file or the session file is being written. The program runs under strace, which holds
# every rename (the last step of a safe write) for a second: while a write begun after the quit
# waits, its temporary file is there, and the window is looked at then.
# Prints how long each window took to go (never a pass condition).
# Usage: window_quit_order_test.sh KRAST CLOSE_WINDOW FIXTURES_DIR [openbox]. With openbox, under that
# window manager. Exits 77 (skipped) without a display, xdotool, strace, or the window manager asked for.
set -u
krast=$1
close_window=$2
fixtures=$3
wm=${4:-none}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xdotool_prelude.sh"
. "$here/window_manager.sh"
start_window_manager "$wm"
command -v strace > /dev/null 2>&1 || { echo "no strace: skipped"; exit 77; }
renames=rename,renameat,renameat2
# LeakSanitizer cannot work under a tracer: a sanitized program leaves its leak check to the other tests.
slowed() {
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" strace -f -qq -o /dev/null --seccomp-bpf \
    -e trace=$renames -e inject=$renames:delay_enter=1000000 "$@"
}

settings="$XDG_CONFIG_HOME/krast/settings.toml"
session="$XDG_STATE_HOME/krast/session.kdemo"
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Whether window $1 is mapped (viewable) on the screen.
shown() { xdotool search --onlyvisible --pid "$2" --name Krast 2> /dev/null | grep -qx "$1"; }
# Waits up to 30 s for the game of recording $1 to be in play (its session is written only then), as
# the recording replayed headless shows; keeps a key going meanwhile.
wait_play() {
  for _ in $(seq 30); do
    "$krast" --headless --play "$1" --dump-state "$1.json" 2> /dev/null && ! grep -q '"floorNo":0' "$1.json" && return 0
    hold Down 0.3; hold Right 0.3
  done
  return 1
}
# From the quit (the file $2 made just before it) until process $1 ends, up to 60 s: fails if the
# settings are being written (a temporary file of theirs newer than $2 waits) while window $3 is on the
# screen. Prints how many looks saw a write of the settings or the session waiting, and when (ms since
# $4) the window was first seen gone.
watch_quit() {
  seen=0 gone=""
  for _ in $(seq 1200); do
    kill -0 "$1" 2> /dev/null || break
    settings_write=$(find "$XDG_CONFIG_HOME/krast" -name '.settings.toml.*' -newer "$2" 2> /dev/null | head -n 1)
    # The session is written whole through a temporary file, or only added to at its end (no rename then).
    session_write=$(find "$XDG_STATE_HOME/krast" \( -name '.session.kdemo.*' -o -name session.kdemo \) -newer "$2" \
      2> /dev/null | head -n 1)
    if shown "$3" "$1"; then
      [ -n "$settings_write" ] && { echo "shown while writing"; return 1; }
    elif [ -z "$gone" ]; then
      gone=$(($(now_ms) - $4))
    fi
    [ -n "$settings_write$session_write" ] && seen=$((seen + 1))
    sleep 0.02
  done
  echo "$seen ${gone:-never}"
}

# SIGTERM takes the same way out as Ctrl+Q once the loop ends (window_continue_test quits by it); under
# strace its delivery is the tracer's to time, so it is not one of the cases here.
for case in ctrl-q close fullscreen keys continued; do
  rm -rf "$XDG_CONFIG_HOME" "$XDG_STATE_HOME"
  mkdir -p "$XDG_CONFIG_HOME/krast" "$XDG_STATE_HOME/krast"
  case $case in
    fullscreen) printf '[window]\nfullscreen = true\n[help]\ntold = true\n' > "$settings" ;;
    *) printf '[help]\ntold = true\n' > "$settings" ;;
  esac
  [ $case = continued ] && cp "$fixtures/demos/play-5.kdemo" "$session"
  if [ $case = continued ]; then
    slowed "$krast" --continue --dump-state handed.json 2> "$case.err" &
  else
    slowed "$krast" --record "$case.kdemo" 2> "$case.err" &  # the recording shows when the game has started
  fi
  pid=$!  # strace's; the program is its child
  kpid=""
  for _ in $(seq 100); do kpid=$(pgrep -P $pid) && break; sleep 0.1; done
  win=$(window_of $kpid) || { fail "$case: no window"; kill $pid; continue; }
  if [ $case = continued ]; then
    wait_file handed.json 600 || fail "$case: the keyboard was never handed over"
  else
    start_game "$case.kdemo"
    wait_play "$case.kdemo" || fail "$case: the game did not start"
  fi
  for k in Down Right; do hold "$k" 0.3; done
  [ $case = keys ] && xdotool key alt+v k  # the keys' screen opens before the quit, in the order sent
  shown "$win" $kpid || fail "$case: the window is not on the screen before quitting"
  touch quit-marker
  started=$(now_ms)
  case $case in
    close) "$close_window" "$win" ;;
    *) xdotool key ctrl+q ;;
  esac
  result=$(watch_quit $kpid quit-marker "$win" "$started") || fail "$case: the window was on the screen while the settings were being written"
  echo "quit-to-window-gone-ms $case ${result#* } ($wm)"
  [ "${result%% *}" != 0 ] || fail "$case: no write of the settings or the session was seen after the quit"
  grep -q '^\[window\]' "$settings" || fail "$case: the settings written lack the window's place"
  awk 'NR > 1 && $1 == 16 {found = 1} END {exit !found}' "$session" || fail "$case: the session written lacks the game"
  kill -0 $kpid 2> /dev/null && { fail "$case: the program did not end within a minute of the quit"; kill -9 $kpid; }
  wait $pid || fail "$case: exit status $?"
done

[ $failures -eq 0 ] && echo "all passed"
[ $failures -eq 0 ] || for f in *.err; do echo "== $f"; grep -v ALSA "$f"; done
exit $((failures > 0))
