# The helpers of the tests that drive a real window with xdotool (the Linux program's, through
# xdotool_prelude.sh, and the Windows program's under Wine): sourced, in the test's working folder.

# Prints the id of the window of process $1 once it is up, and gives it the focus.
window_of() {
  for _ in $(seq 100); do
    id=$(xdotool search --pid "$1" --name "Krast" 2> /dev/null | head -n 1)
    [ -n "$id" ] && { xdotool windowfocus --sync "$id" 2> /dev/null; echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
# Holds key $1 down for $2 seconds.
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; sleep 0.2; }
# The lines of mask $1 in the recording $2.
lines_of_mask() { awk -v m="$1" 'NR > 1 && $1 == m {n++} END {print n + 0}' "$2" 2> /dev/null; }
# Puts key $1 down and leaves it there until the recording $3 (rewritten once a second) shows a new run
# of reads of mask $2: the game has read it, held with whatever else is held.
press_until_read() {
  before=$(lines_of_mask "$2" "$3")
  xdotool keydown "$1"
  for _ in $(seq 100); do
    [ "$(lines_of_mask "$2" "$3")" -gt "$before" ] && return 0
    sleep 0.1
  done
  return 1
}
# Starts a game from the title screen of a game that records to $1, with key $2 (space unless given; it
# must be the game's Space): holds it until the recording shows the game has read it, however long the
# program took to reach the title, then lets go and waits until the game has read a key in play. The first
# read after Space's ends the title; the next ones come after the start's sound, in play. Standing still
# writes nothing new to the recording, so a key of the game that changes nothing of the floor, $3 (Tab
# unless given; it must be the game's Tab: the next item), is held until the game has read it there.
start_game() {
  xdotool keydown "${2:-space}"
  for _ in $(seq 300); do
    grep -q '^16 ' "$1" 2> /dev/null && break
    sleep 0.1
  done
  xdotool keyup "${2:-space}"
  for _ in $(seq 300); do
    awk 'NR > 1 && $1 == 16 {space = 1; next} space {n += $2} END {exit !(n >= 1)}' "$1" 2> /dev/null && break
    sleep 0.1
  done
  press_until_read "${3:-Tab}" 64 "$1" || { xdotool keyup "${3:-Tab}"; return 1; }
  xdotool keyup "${3:-Tab}"
}
# Notes a failure and goes on; the test ends with `exit $((failures > 0))`.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# The first differing fields of two state dumps (compact JSON, one field a line).
show_difference() {
  tr ',' '\n' < "$1" > "$1.lines"; tr ',' '\n' < "$2" > "$2.lines"
  diff "$1.lines" "$2.lines" | head -n 12
}
# Waits up to $2 tenths of a second for process $1 to end.
wait_end() {
  for _ in $(seq "$2"); do kill -0 "$1" 2> /dev/null || return 0; sleep 0.1; done
  return 1
}
# Waits up to $2 tenths of a second for file $1 to be there and not empty.
wait_file() {
  for _ in $(seq "$2"); do [ -s "$1" ] && return 0; sleep 0.1; done
  return 1
}
# Waits up to $2 tenths of a second for the recording $1 to be written again (the game rewrites it once a
# second while it reads the keys, each time with more reads): afterwards it holds every key read so far.
wait_rewritten() {
  written=$(cksum < "$1" 2> /dev/null)
  for _ in $(seq "$2"); do
    [ "$(cksum < "$1" 2> /dev/null)" != "$written" ] && return 0
    sleep 0.1
  done
  return 1
}
# Waits up to $3 tenths of a second for the title of window $1 to contain $2 (or, with $2 = "-plain",
# to be the plain title); prints the tenths it took.
wait_title() {
  for t in $(seq "$3"); do
    title=$(xdotool getwindowname "$1" 2> /dev/null) || return 1
    case "$2" in
      -plain) [ "$title" = "Krast of MORVEX for Win95" ] && { echo "$t"; return 0; } ;;
      *) case "$title" in *"$2"*) echo "$t"; return 0 ;; esac ;;
    esac
    sleep 0.1
  done
  return 1
}
