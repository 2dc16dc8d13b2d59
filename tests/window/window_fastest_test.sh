#!/bin/sh
# The fastest speed in the real window: the 60,000-read demo runs out as fast as the machine goes (a
# frame now and then, none waited for in between), waits at its end, and ends in the state of a headless
# replay. Says how long it took (bench/ keeps the figures; nothing here asserts a time). Exits 77
# (skipped) without a display or xdotool.
set -u
krast=$1
fixtures=$2
. "$(dirname "$0")/xdotool_prelude.sh"

cp "$fixtures/demos/guided-6.kdemo" watched.kdemo
"$krast" --play watched.kdemo --dump-state window.json --language en 2> run.err &
pid=$!
win=$(window_of $pid) || fail "no window"
wait_title "$win" "watching watched.kdemo" 150 > /dev/null || fail "the title does not say a demo plays"
started=$(date +%s%N)
xdotool key equal equal equal equal  # 2x, 4x, 8x, the fastest
tenths=$(wait_title "$win" "has ended" 1200) || fail "the demo did not reach its end at the fastest speed"
ended=$(date +%s%N)
xdotool key ctrl+q
wait $pid || fail "exit status $?"
"$krast" --headless --play watched.kdemo --dump-state headless.json || fail "the demo does not replay"
cmp -s window.json headless.json ||
  { fail "the window ended in another state than the headless replay"; show_difference window.json headless.json; }

echo "the 60,000 reads at the fastest speed took $(((ended - started) / 1000000)) ms (${tenths:-?} looks)"
[ $failures -eq 0 ] && echo "all passed"
[ $failures -eq 0 ] || grep -v ALSA run.err
exit $((failures > 0))
