#!/bin/sh
# A long Continue can be stopped: during the replay of a session that would take minutes, Esc ends it
# and a new game starts at the title; Ctrl+Q and the close button end the program. Each time the
# session file stays as it was. A session longer than a year of play is not continued at all: the
# error output names its file and line. Prints how long each stop took (never a pass condition).
# Usage: window_continue_stop_test.sh KRAST CLOSE_WINDOW FIXTURES_DIR. Exits 77 (skipped) without a
# display or xdotool.
set -u
krast=$1
close_window=$2
fixtures=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xdotool_prelude.sh"
session="$XDG_STATE_HOME/krast/session.kdemo"
mkdir -p "$XDG_STATE_HOME/krast" "$XDG_CONFIG_HOME/krast"
printf '[help]\ntold = true\n' > "$XDG_CONFIG_HOME/krast/settings.toml"
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Waits up to $3 tenths of a second for the title of window $1 to contain $2 (or, with $2 "-", to be
# the plain title).
wait_title() {
  for _ in $(seq "$3"); do
    t=$(xdotool getwindowname "$1" 2> /dev/null)
    case $2 in -) [ "$t" = "Krast of MORVEX for Win95" ] && return 0 ;; *) case $t in *"$2"*) return 0 ;; esac ;; esac
    sleep 0.1
  done
  return 1
}
# Waits up to 60 s for process $1 to end (a zombie has ended); sets `took` to the milliseconds since $2.
wait_end() {
  for _ in $(seq 600); do
    case $(ps -o stat= -p "$1") in
      "" | Z*) wait "$1" || fail "$case: exit status $?"; took=$(($(now_ms) - $2)); return 0 ;;
    esac
    sleep 0.05
  done
  kill "$1"
  return 1
}

# A reference game, then a wait of two billion reads at the title: minutes to replay.
{ cat "$fixtures/demos/guided-6.kdemo"; echo "0 2000000000"; } > "$session"
cp "$session" session.before
for case in esc ctrl-q close menu-esc; do
  if [ $case = menu-esc ]; then
    "$krast" 2> "$case.err" &
  else
    "$krast" --continue --dump-state "$case.json" 2> "$case.err" &
  fi
  pid=$!
  win=$(window_of $pid) || { fail "$case: no window"; continue; }
  # The window takes its keys in the order sent: the menu opens, then Continue is chosen.
  [ $case = menu-esc ] && xdotool key alt+f c
  wait_title "$win" "continuing where you left off" 300 || fail "$case: the session is not being continued"
  started=$(now_ms)
  case $case in
    *esc)
      xdotool key Escape
      wait_title "$win" "continuing stopped" 600 || fail "$case: Esc did not stop the replay"
      echo "esc-to-stopped-ms $case $(($(now_ms) - started))"
      # The stop's word stays four seconds, long after the new game has begun at the title.
      wait_title "$win" - 200 || fail "$case: the title still says more than its name"
      xdotool key ctrl+q
      wait_end $pid "$started" || fail "$case: the program did not end"
      [ $case = esc ] && { grep -q '"floorNo":0' "$case.json" || fail "$case: the game after the stop is not at the title"; }
      ;;
    ctrl-q | close)
      if [ $case = close ]; then "$close_window" "$win"; else xdotool key ctrl+q; fi
      wait_end $pid "$started" || fail "$case: the program did not end during the replay"
      echo "quit-during-replay-ms $case $took"
      ;;
  esac
  cmp -s "$session" session.before || fail "$case: the session file changed"
done

# Counts adding up to more than a year of play: refused at the line that passes it.
printf 'KRAST-DEMO 1\n0 2147483647\n0 2147483647\n' > "$session"
cp "$session" session.before
"$krast" --continue 2> refused.err &
pid=$!
win=$(window_of $pid) || fail "refused: no window"
# Refused as the program starts, before the game's first frame.
for _ in $(seq 100); do grep -q "session.kdemo: line 3" refused.err && break; sleep 0.1; done
wait_title "$win" - 10 || fail "refused: the title says it continues"
xdotool key ctrl+q
wait_end $pid "$(now_ms)" || fail "refused: the program did not end"
grep -q "session.kdemo: line 3: .*more than a year of play; the session cannot be continued" refused.err ||
  fail "refused: the error output does not say which line is refused: $(cat refused.err)"
cmp -s "$session" session.before || fail "refused: the session file changed"

[ $failures -eq 0 ] && echo "all passed"
[ $failures -eq 0 ] || for f in *.err; do echo "== $f"; grep -v ALSA "$f"; done
exit $((failures > 0))
