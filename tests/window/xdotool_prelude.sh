# Sourced first by the shell tests that drive the game's real window with xdotool: skips the test (exit
# 77) without xdotool or an X display, moves into a temporary folder removed at exit, and defines the
# helpers the tests share.
command -v xdotool > /dev/null 2>&1 || { echo "no xdotool: skipped"; exit 77; }
[ -n "${DISPLAY:-}" ] && xdotool getmouselocation > /dev/null 2>&1 || { echo "no X display: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"  # the player's own settings and session stay untouched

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
# Starts a game from the title screen of a game that records to $1: holds Space until the recording (rewritten
# once a second) shows the game has read it, however long the program took to reach the title, then lets go.
start_game() {
  xdotool keydown space
  for _ in $(seq 300); do
    grep -q '^16 ' "$1" 2> /dev/null && break
    sleep 0.1
  done
  xdotool keyup space
  sleep 1
}
# Notes a failure and goes on; the test ends with `exit $((failures > 0))`.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# The first differing fields of two state dumps (compact JSON, one field a line).
show_difference() {
  tr ',' '\n' < "$1" > "$1.lines"; tr ',' '\n' < "$2" > "$2.lines"
  diff "$1.lines" "$2.lines" | head -n 12
}
# Waits up to $2 tenths of a second for file $1 to be there and not empty.
wait_file() {
  for _ in $(seq "$2"); do [ -s "$1" ] && return 0; sleep 0.1; done
  return 1
}
