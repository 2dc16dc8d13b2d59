#!/bin/sh
# A demo watched in the real window with its timeline: paused, sought back and forward by game time and by
# floor, stepped, then taken over. The window records on into a new demo beside the watched one, which stays as it was; the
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
# Pause; three jumps forward, to the end and back to the start, on to the second floor's start, one jump
# forward (five seconds of game time); two steps.
xdotool key space Right Right Right End Home Next Next Right period period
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
# Where the jumps went, by a replay's own counts: the second floor's first read (the report), then the first
# read 91 ticks on; the two steps as far as they were taken before the take-over.
ticks_at() {
  "$krast" --headless --play watched.kdemo --stop-at "$1" --dump-state cut.json &&
    sed 's/.*"waitFrames":\([0-9]*\).*/\1/' cut.json
}
floor=$("$krast" --headless --play watched.kdemo --report - | sed -n 's/^  Floor 2: from read \([0-9]*\),.*/\1/p' | head -1)
[ -n "$floor" ] || fail "the report names no second floor"
wanted=$(( $(ticks_at "$floor") + 91 ))
jumped=$floor
while [ "$(ticks_at $jumped)" -lt $wanted ]; do jumped=$((jumped + 1)); done
[ "${reads:-0}" -ge $jumped ] && [ "${reads:-0}" -le $((jumped + 2)) ] ||
  fail "taken over at read ${reads:-?}, not $jumped to $((jumped + 2)) (floor 2 from read $floor)"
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
