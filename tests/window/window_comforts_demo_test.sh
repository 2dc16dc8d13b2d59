#!/bin/sh
# A game recorded in the real window while it is resized, made fullscreen and switched between
# stretched and sharp scaling replays headless to the very state the window had when it quit.
# Exits 77 (skipped) without a display or xdotool.
set -u
krast=$1
. "$(dirname "$0")/xdotool_prelude.sh"

"$krast" --record r.kdemo --dump-state window.json 2> /dev/null &
pid=$!
win=$(window_of $pid) || { echo "FAIL: no window"; kill $pid; exit 1; }

# The window takes its events in the order they come: a change of size (waited for on the screen) or a
# key is the window's before the next key.
start_game r.kdemo || fail "the game did not start"
hold Down 0.5
xdotool windowsize --sync "$win" 700 500
hold Right 0.5
xdotool key F11
xdotool windowmove --sync "$win" 0 0 windowsize "$win" 1024 768  # what a window manager does
hold Up 0.5; hold space 0.3
xdotool key F10
hold Left 0.5
xdotool key alt+Return  # back to the window
hold Tab 0.3
xdotool windowsize --sync "$win" 333 250
xdotool key F10
hold Down 0.5; hold Return 0.3
xdotool key ctrl+q
wait $pid || { echo "FAIL: exit status $?"; exit 1; }

"$krast" --headless --play r.kdemo --dump-state headless.json || { echo "FAIL: the recording does not replay"; exit 1; }
grep -q '"floorNo":1' window.json || { echo "FAIL: the recorded game did not start"; exit 1; }
cmp -s window.json headless.json || { echo "FAIL: the headless replay ends in another state than the window"; exit 1; }
[ $failures -eq 0 ] || exit 1
echo "all passed"
