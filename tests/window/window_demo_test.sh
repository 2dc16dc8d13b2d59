#!/bin/sh
# Demos in the real window, under a virtual X display: a recording made with keys sent by xdotool
# replays headless to the state the window had when it quit; a recording ended by SIGTERM, SIGHUP or
# SIGQUIT is complete and one ended by SIGKILL is valid; watching (with --play or the demo named alone)
# shows in the title, F5 speeds it up, and the demo waits at its end until T hands it to the player. Exits 77
# (skipped) without a display or xdotool.
set -u
krast=$1
. "$(dirname "$0")/xdotool_prelude.sh"

play_a_little() {  # $1 the recording
  start_game "$1"
  for k in Down Right Up Left Down space Tab Return; do hold "$k" 0.5; done
  # Shift, then an arrow: a turn.
  press_until_read shift 128 "$1" && press_until_read Right 130 "$1" || fail "$1: no turn was read"
  xdotool keyup shift Right
}

# 1. Record, quit with Ctrl+Q, replay headless: the same state.
"$krast" --record r.kdemo --dump-state window.json 2> run1.err &
pid=$!
win=$(window_of $pid) || fail "no window"
wait_title "$win" "recording r.kdemo" 150 > /dev/null || fail "the title does not say it records"
play_a_little r.kdemo
xdotool key ctrl+q
wait $pid || fail "recording: exit status $?"
"$krast" --headless --play r.kdemo --dump-state headless.json || fail "the recording does not replay"
cmp -s window.json headless.json ||
  { fail "the headless replay ends in another state than the window"; show_difference window.json headless.json; }
grep -q '"floorNo":1' window.json || fail "the recorded game did not start"

# 2. Ended by SIGTERM (closing from the desktop), SIGHUP or SIGQUIT: complete; by SIGKILL: still valid.
for signal in TERM HUP QUIT KILL; do
  "$krast" --record "$signal.kdemo" --dump-state "$signal.json" 2> "$signal.err" &
  pid=$!
  win=$(window_of $pid) || { fail "no window"; grep -v ALSA "$signal.err"; }
  play_a_little "$signal.kdemo"
  wait_rewritten "$signal.kdemo" 100 || fail "$signal: the recording is not written again"
  kill -"$signal" $pid
  wait $pid
  "$krast" --headless --play "$signal.kdemo" --dump-state "$signal-replay.json" || fail "$signal: invalid recording"
  grep -q '"floorNo":1' "$signal-replay.json" || fail "$signal: the recording lost the game"
done
for signal in TERM HUP QUIT; do  # closing the terminal, Ctrl+\: the final save and dump as for SIGTERM
  cmp -s "$signal.json" "$signal-replay.json" ||
    { fail "$signal: the replay ends in another state than the window"; show_difference "$signal.json" "$signal-replay.json"; }
done

# 3. Watching (with --play, then named alone): the title says so until the demo runs out; F5 held makes
#    that come sooner; then the keyboard plays on.
"$krast" --play r.kdemo 2> run2.err &
pid=$!
win=$(window_of $pid) || fail "no window"
wait_title "$win" "watching r.kdemo" 150 > /dev/null || fail "the title does not say a demo plays"
normal=$(wait_title "$win" "has ended" 600) || fail "the demo never ended"
xdotool key t  # it waits at its end: T plays on
wait_title "$win" -plain 150 > /dev/null || fail "T did not hand the game over at the demo's end"
xdotool key ctrl+q
wait $pid || fail "watching: exit status $?"

"$krast" r.kdemo 2> run3.err &  # named alone, as a file manager opens it: the same watching
pid=$!
win=$(window_of $pid) || fail "no window"
wait_title "$win" "watching r.kdemo" 150 > /dev/null || fail "the title does not say a demo plays"
xdotool keydown F5
fast=$(wait_title "$win" "has ended" 600) || fail "the fast-forwarded demo never ended"
xdotool keyup F5
[ "${fast:-999}" -lt "${normal:-0}" ] || fail "F5 did not speed up the demo (${fast:-?} against ${normal:-?} tenths)"
xdotool key ctrl+q
wait $pid || fail "fast-forward: exit status $?"

echo "watching took ${normal:-?} tenths of a second, fast-forwarded ${fast:-?}"
[ $failures -eq 0 ] && echo "all passed"
[ $failures -eq 0 ] || for f in run*.err; do echo "== $f"; grep -v ALSA "$f"; done
exit $((failures > 0))
