#!/bin/sh
# What stops the game at the start (a file that is no demo, a missing demo) is said in a box as well
# when standard error reaches no terminal (the desktop's entry, a double-click), in the player's
# language; the program waits for the box to be closed and exits 2 as before. On a terminal there is no
# box: the line on standard error is enough.
# Usage: window_error_box_test.sh KRAST. Exits 77 (skipped) without a display, xdotool or openbox.
set -u
krast=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xdotool_prelude.sh"
. "$here/window_manager.sh"
start_window_manager openbox
echo "not a demo" > notes.txt

# $1 the file, $2 the language, $3 a word of the box's title.
box_for() {
  "$krast" --language "$2" "$1" 2> err.txt &
  pid=$!
  box=""
  for _ in $(seq 100); do
    box=$(wmctrl -l 2> /dev/null | awk -v t="$3" 'index($0, t) {print $1; exit}')  # xdotool misses its name
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || { fail "$1 ($2): no box"; kill $pid; wait $pid; return; }
  kill -0 $pid 2> /dev/null || fail "$1 ($2): the program did not wait for the box"
  grep -q "krast: $1: " err.txt || fail "$1 ($2): nothing on stderr: $(cat err.txt)"
  xdotool windowactivate --sync "$box" key Return 2> /dev/null
  wait $pid
  status=$?
  [ $status -eq 2 ] || fail "$1 ($2): exit status $status after the box"
}
box_for notes.txt en "the game cannot start"
box_for missing.kdemo en "the game cannot start"
box_for notes.txt ja "cannot start"

# On a terminal: no box, and the program ends on its own.
timeout 60 script -qec "\"$krast\" --language en notes.txt" /dev/null > tty.txt
status=$?
[ $status -eq 2 ] || fail "on a terminal: exit status $status (124: it waited for a box)"
grep -q "the first line must be" tty.txt || fail "on a terminal: $(cat tty.txt)"
exit $((failures > 0))
