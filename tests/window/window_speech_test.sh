#!/bin/sh
# What the real window says, under a virtual X display: a game recorded with --speech-log replays headless
# to the same spoken texts; the questions (Ctrl+A, Ctrl+V, Ctrl+M, Ctrl+I) are answered in the log and
# reach neither the game nor its recording. Exits 77 (skipped) without a display or xdotool.
set -u
krast=$1
. "$(dirname "$0")/xdotool_prelude.sh"

# Waits up to $3 tenths of a second for a line of file $1 that matches $2.
wait_line() {
  for _ in $(seq "$3"); do grep -q "$2" "$1" 2> /dev/null && return 0; sleep 0.1; done
  return 1
}
# Asks with keys $1 and waits for the answer, a new last line of window.txt matching $2.
ask() {
  before=$(wc -l < window.txt)
  xdotool key "$1"
  for _ in $(seq 100); do
    [ "$(wc -l < window.txt)" -gt "$before" ] && break
    sleep 0.1
  done
  tail -n 1 window.txt | grep -q "$2" || fail "$1 is not answered: $(tail -n 1 window.txt)"
}

"$krast" --language en --record r.kdemo --speech-log window.txt 2> run.err &
pid=$!
win=$(window_of $pid) || fail "no window"
wait_line window.txt "Press Space to start" 150 || fail "the title is not said"
start_game r.kdemo
wait_line window.txt "^Floor 1\.$" 100 || fail "the first floor is not said"
for k in Down Right Up Left Down space; do hold "$k" 0.4; done
lines=$(wc -l < window.txt)
ask ctrl+a "^north .*; north-west [a-z ]*\.$"
ask ctrl+v "^Nothing in view\.$\| [0-9]* \(east\|west\|north\|south\)"
ask ctrl+m "On the map: [0-9]* across, [0-9]* down\.$"
ask ctrl+i "^Floor 1\. Life [0-9]* of [0-9]*\. Food "
# The menus are said as they are moved through, and nothing of them reaches the game.
ask alt+v "^View menu: Enlarge\.$"
ask Down "^View menu: Shrink\.$"
xdotool key Escape
xdotool key ctrl+q
wait $pid || fail "exit status $?"

# The answers are the player's questions, not the game's reads: the rest is what the replay says.
"$krast" --language en --headless --play r.kdemo --speech-log headless.txt || fail "the recording does not replay"
head -n "$lines" window.txt > window-events.txt
head -n "$lines" headless.txt > headless-events.txt
cmp -s window-events.txt headless-events.txt ||
  { fail "the replay says other texts than the window"; diff window-events.txt headless-events.txt | head -n 12; }
[ "$(wc -l < headless.txt)" -ge "$lines" ] || fail "the replay says less than the window"
grep -q "north-west" headless.txt && fail "a question reached the recording"
grep -q "menu" headless.txt && fail "the menus reached the recording"

# A demo watched: the timeline's state is said as it changes, and its place while paused.
"$krast" --language en --play r.kdemo --speech-log watched.txt 2> watch.err &
pid=$!
win=$(window_of $pid) || fail "no window watching"
wait_line watched.txt "^Watching the demo at normal speed, read [0-9]* of [0-9]*\.$" 100 ||
  fail "the demo watched is not said"
xdotool key space
wait_line watched.txt "^Paused at read [0-9]* of [0-9]*\. Space plays on, T takes over\.$" 100 ||
  fail "the pause is not said: $(tail -n 2 watched.txt)"
xdotool key ctrl+q
wait $pid || fail "exit status $? watching"

# A speech service that takes the connection and never answers holds neither the window nor its quit: the
# window says once that nothing is said aloud, speaks to its log, and ends on Ctrl+Q.
python3 -c '
import os, socket, sys
listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
listener.bind(sys.argv[1])
listener.listen(8)
open(sys.argv[1] + ".ready", "w").write("ready")
taken = []
while True:
    taken.append(listener.accept()[0])  # never answered
' "$PWD/silent.sock" &
service=$!
wait_file silent.sock.ready 100 || fail "the silent service does not start"
SPEECHD_ADDRESS="unix_socket:$PWD/silent.sock" "$krast" --language en --speech --speech-log silent.txt 2> silent.err &
pid=$!
win=$(window_of $pid) || fail "no window with a silent speech service"
wait_line silent.txt "Press Space to start" 150 || fail "the title is not said with a silent speech service"
wait_line silent.err "nothing is said aloud: the speech service does not answer" 100 ||
  fail "the silent service is not said: $(cat silent.err)"
xdotool key ctrl+q
wait_end $pid 100 || { fail "the window did not quit within 10 s with a silent speech service"; kill -9 $pid; }
wait $pid || fail "exit status $? with a silent speech service"
kill $service

[ $failures -eq 0 ] && echo "all passed"
[ $failures -eq 0 ] || { echo "== window"; cat window.txt; echo "== headless"; cat headless.txt; grep -v ALSA run.err; }
exit $((failures > 0))
