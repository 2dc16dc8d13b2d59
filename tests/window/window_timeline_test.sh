#!/bin/sh
# A demo watched in the real window with its timeline: paused, sought back and forward, stepped, then
# taken over. The window records on into a new demo beside the watched one, which stays as it was; the
# new demo begins with the watched one's reads up to the take-over and replays headless to the state the
# window quit in. Exits 77 (skipped) without a display or xdotool.
set -u
krast=$1
fixtures=$2
. "$(dirname "$0")/xdotool_prelude.sh"

cp "$fixtures/demos/guided-6.kdemo" watched.kdemo
chmod a-w watched.kdemo
"$krast" --play watched.kdemo --dump-state window.json --language en 2> run.err &
pid=$!
win=$(window_of $pid) || fail "no window"
wait_title "$win" "watching watched.kdemo" 150 > /dev/null || fail "the title does not say a demo plays"
# Pause; three jumps forward, to the end and back to the start, one jump forward (read 91); two steps.
xdotool key space Right Right Right End Home Right period period
xdotool key t
wait_title "$win" "recording watched-from-" 150 > /dev/null || fail "the title does not say where it records"
for k in Down Right Up; do hold "$k" 0.4; done
xdotool key ctrl+q
wait $pid || fail "exit status $?"

cmp -s watched.kdemo "$fixtures/demos/guided-6.kdemo" || fail "the watched demo changed"
taken=$(ls watched-from-*.kdemo 2> /dev/null)
[ -n "$taken" ] || fail "no demo was recorded on"
reads=${taken#watched-from-}
reads=${reads%.kdemo}
# Read 91 after the jumps, and the two steps as far as they were taken before the take-over.
[ "${reads:-0}" -ge 91 ] && [ "${reads:-0}" -le 93 ] || fail "taken over at read ${reads:-?}, not 91 to 93"
"$krast" --headless --play "$taken" --dump-state taken.json || fail "the demo recorded on does not replay"
cmp -s window.json taken.json ||
  { fail "the demo recorded on ends in another state than the window"; show_difference window.json taken.json; }
"$krast" --headless --play watched.kdemo --stop-at "$reads" --dump-state watched-cut.json &&
  "$krast" --headless --play "$taken" --stop-at "$reads" --dump-state taken-cut.json ||
  fail "--stop-at $reads refused"
cmp -s watched-cut.json taken-cut.json || fail "the demo recorded on does not begin with the watched reads"
grep -q '"keyReads":'"$reads"',' taken-cut.json || fail "the cut replay did not stop at read $reads"

[ $failures -eq 0 ] && echo "taken over at read $reads; all passed"
[ $failures -eq 0 ] || grep -v ALSA run.err
exit $((failures > 0))
