#!/bin/sh
# --at N in the real window: the demo opens paused at key read N (at its end for the last), and the state
# dump written on quitting there is the one of a headless replay stopped at N (--stop-at N). Exits 77
# (skipped) without a display or xdotool.
set -u
krast=$1
fixtures=$2
. "$(dirname "$0")/xdotool_prelude.sh"

cp "$fixtures/demos/guided-6.kdemo" watched.kdemo
for at in 0 1234 31337 60000; do
  said=paused
  [ $at -eq 60000 ] && said="has ended"
  "$krast" watched.kdemo --at $at --dump-state window-$at.json --language en 2> run-$at.err &
  pid=$!
  win=$(window_of $pid) || fail "--at $at: no window"
  wait_title "$win" "$said" 300 > /dev/null || fail "--at $at: the title does not say the demo is $said"
  [ $at -eq 31337 ] && import -window root at-paused.png 2> /dev/null
  xdotool key ctrl+q
  wait $pid || fail "--at $at: exit status $?"
  "$krast" --headless --play watched.kdemo --stop-at $at --dump-state headless-$at.json ||
    fail "--stop-at $at refused"
  cmp -s window-$at.json headless-$at.json ||
    { fail "--at $at: another state than --stop-at $at"; show_difference window-$at.json headless-$at.json; }
done
[ -n "${KRAST_SCREENSHOTS:-}" ] && [ -f at-paused.png ] && cp at-paused.png "$KRAST_SCREENSHOTS/"

[ $failures -eq 0 ] && echo "all passed"
[ $failures -eq 0 ] || for f in run-*.err; do echo "== $f"; grep -v ALSA "$f"; done
exit $((failures > 0))
