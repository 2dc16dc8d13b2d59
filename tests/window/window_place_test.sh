#!/bin/sh
# The window starts where it was: started, left and started again a few times without being moved, it
# is each time exactly where it first was, at the usual size, enlarged, at a size of the player's own and
# fullscreen; moved, it starts where it was moved to.
# Usage: window_place_test.sh KRAST [openbox]. With openbox, under that window manager (which frames the
# window with a title bar). Exits 77 (skipped) without a display, xdotool, or the window manager asked for.
set -u
krast=$1
wm=${2:-none}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xdotool_prelude.sh"
. "$here/window_manager.sh"
start_window_manager "$wm"
settings="$XDG_CONFIG_HOME/krast/settings.toml"

# Prints "X,Y WxH" of window $1: its inside, on the screen.
place() { xdotool getwindowgeometry "$1" | awk '/Position:/ {p = $2} /Geometry:/ {g = $2} END {print p, g}'; }
# Starts the program, prints the place its window has once it is still for half a second, and quits.
# $1 names the run; with $2, the window is moved to $2 (X Y) before quitting.
run() {
  "$krast" 2>> "$1.err" &
  pid=$!
  win=$(window_of $pid) || { fail "$1: no window"; kill $pid; wait $pid; return; }
  last="" now=$(place "$win")
  for _ in $(seq 50); do
    sleep 0.5
    last=$now now=$(place "$win")
    [ "$now" = "$last" ] && break
  done
  if [ -n "${2:-}" ]; then
    # Once moved, the window hears of it before the quit's key, which comes after.
    xdotool windowmove --sync "$win" $2 2> /dev/null
    now=$(place "$win")
  fi
  echo "$now"
  xdotool key ctrl+q
  wait $pid || fail "$1: exit status $?"
}

for size in usual enlarged own; do
  rm -rf "$XDG_CONFIG_HOME"
  mkdir -p "$XDG_CONFIG_HOME/krast"
  case $size in
    usual) printf '[help]\ntold = true\n' > "$settings" ;;
    enlarged) printf '[window]\nwidth = 640\nheight = 456\n[help]\ntold = true\n' > "$settings" ;;
    own) printf '[window]\nwidth = 517\nheight = 389\nx = 141\ny = 77\n[help]\ntold = true\n' > "$settings" ;;
  esac
  first=$(run "$size")
  echo "$size ($wm): first start at $first"
  for n in 2 3 4; do
    again=$(run "$size")
    [ "$again" = "$first" ] || fail "$size: start $n at $again, not where the window was ($first)"
  done
  moved=$(run "$size" "123 145")
  again=$(run "$size")
  [ "$again" = "$moved" ] || fail "$size: moved to $moved, started again at $again"
done

# Started and left fullscreen, the window keeps the place it has when it is not.
printf '[window]\nwidth = 400\nheight = 300\nx = 60\ny = 90\nfullscreen = true\n[help]\ntold = true\n' > "$settings"
for n in 1 2 3; do run fullscreen > /dev/null; done
grep -q '^x = 60$' "$settings" && grep -q '^y = 90$' "$settings" ||
  fail "fullscreen: the place kept moved: $(grep '^[xy] =' "$settings" | tr '\n' ' ')"

[ $failures -eq 0 ] && echo "all passed"
[ $failures -eq 0 ] || for f in *.err; do echo "== $f"; grep -v ALSA "$f"; done
exit $((failures > 0))
