#!/bin/sh
# Continuing in the real window, under a virtual X display. A saved session (a long reference game) is
# continued, played on with keys sent by xdotool and left: by Ctrl+Q, by the window's close button, by
# SIGTERM. Continuing again hands the keyboard over in exactly the state the window was left in, and the
# session keeps growing. Continue from the File menu does the same as --continue.
# Usage: window_continue_test.sh KRAST CLOSE_WINDOW FIXTURES_DIR. Exits 77 (skipped) without a display.
set -u
krast=$1
close_window=$2
fixtures=$3
. "$(dirname "$0")/xdotool_prelude.sh"
session="$XDG_STATE_HOME/krast/session.kdemo"
mkdir -p "$XDG_STATE_HOME/krast"
cp "$fixtures/demos/guided-6.kdemo" "$session"
mkdir -p "$XDG_CONFIG_HOME/krast"
printf '[help]\ntold = true\n' > "$XDG_CONFIG_HOME/krast/settings.toml"  # no "F1: keys" in the title
# Waits up to $2 tenths of a second for the title of window $1 to be the plain title: the hand-over.
wait_plain_title() {
  for _ in $(seq "$2"); do
    [ "$(xdotool getwindowname "$1" 2> /dev/null)" = "Krast of MORVEX for Win95" ] && return 0
    sleep 0.1
  done
  return 1
}
play_a_little() {
  for k in space Down Right Up Left Down Tab Return; do hold "$k" 0.4; done
}
reads_of() { awk 'NR > 1 {n += $2} END {print n + 0}' "$1"; }

for ending in ctrl-q close sigterm; do
  before=$(reads_of "$session")
  # Continue (from the command line, or from the File menu), play on, leave.
  if [ $ending = close ]; then
    "$krast" 2> "$ending.err" &
    pid=$!
    win=$(window_of $pid) || fail "$ending: no window"
    xdotool key alt+f c  # taken in the order sent: the menu opens, then Continue is chosen
  else
    "$krast" --continue --dump-state "$ending-left.json" 2> "$ending.err" &
    pid=$!
    win=$(window_of $pid) || fail "$ending: no window"
  fi
  # --continue writes its dump at the hand-over: a sure sign, where the title is plain also before the
  # game has said it is continuing.
  [ $ending = close ] || wait_file "$ending-left.json" 600 || fail "$ending: no dump at the hand-over"
  # From the menu: the title says it is continuing once the replay has begun (on a quick machine it may be
  # over before a look), then is plain again at the hand-over.
  if [ $ending = close ]; then
    for _ in $(seq 100); do
      case "$(xdotool getwindowname "$win" 2> /dev/null)" in *continuing* | *続きから再開*) break ;; esac
      sleep 0.1
    done
  fi
  wait_plain_title "$win" 300 || fail "$ending: the keyboard was never handed over"
  play_a_little
  case $ending in
    ctrl-q) xdotool key ctrl+q ;;
    close) "$close_window" "$win" ;;
    sigterm) kill -TERM $pid ;;
  esac
  wait $pid || fail "$ending: exit status $?"
  [ "$(reads_of "$session")" -gt "$before" ] || fail "$ending: the session did not grow"
  # The state the window was left in (the session replayed headless stops where the window did).
  "$krast" --headless --play "$session" --dump-state "$ending-replayed.json" || fail "$ending: the session does not replay"
  if [ $ending != close ]; then
    cmp -s "$ending-left.json" "$ending-replayed.json" ||
      { fail "$ending: the window was left in another state than the session says"; show_difference "$ending-left.json" "$ending-replayed.json"; }
  fi
  # Continue again: the keyboard is handed over in that very state.
  "$krast" --continue --dump-state "$ending-back.json" 2> "$ending-2.err" &
  pid=$!
  win=$(window_of $pid) || fail "$ending: no window the second time"
  wait_file "$ending-back.json" 300 || fail "$ending: no hand-over the second time"
  cp "$ending-back.json" "$ending-handed.json"
  xdotool key ctrl+q
  wait $pid || fail "$ending: exit status $? the second time"
  cmp -s "$ending-replayed.json" "$ending-handed.json" ||
    { fail "$ending: continuing hands over in another state"; show_difference "$ending-replayed.json" "$ending-handed.json"; }
done

[ $failures -eq 0 ] && echo "all passed"
[ $failures -eq 0 ] || for f in *.err; do echo "== $f"; grep -v ALSA "$f"; done
exit $((failures > 0))
