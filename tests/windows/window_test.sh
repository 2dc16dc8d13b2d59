#!/bin/sh
# The Windows program's window under Wine, in a virtual X display: the title picture appears as the
# headless program draws it, F12 saves it to the Pictures folder, a key starts a game, a menu opens,
# Ctrl+Q quits with status 0, the recording made there replays on Linux to the window's state, and
# watched again by naming it alone (as a drop onto krast.exe does) it plays in the window.
# Leaves the window with its menu open in OUTPUT_DIR/windows-menu.png.
# Usage: window_test.sh OUTPUT_DIR (in the virtual X display of start_wine_test.sh)
set -u
here=$(dirname "$0")
. "$here/../window/xdotool_helpers.sh"
. "$here/wine_env.sh"
output_dir=$1
work_in window
command -v xdotool > /dev/null || { echo "FAIL: xdotool is not installed (tools/dev/setup.sh windows installs it)"; exit 1; }
command -v import > /dev/null || { echo "FAIL: ImageMagick is not installed (tools/dev/setup.sh windows installs it)"; exit 1; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Captures the window's 320 by 200 picture (under the 12-pixel menu bar) into $1.
capture_picture() { import -window "$win" -crop 320x200+0+12 +repage "$1" 2> /dev/null; }
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]; }
# Waits up to $2 tenths of a second for the window's picture to differ from picture $1.
wait_picture_change() {
  for _ in $(seq "$2"); do
    capture_picture shown.png
    same_picture shown.png "$1" || return 0
    sleep 0.1
  done
  return 1
}

# The title as the headless Linux program draws it: a demo without key reads stops at the title.
printf 'KRAST-DEMO 1\n' > nothing.kdemo
"$linux_krast" --headless --play nothing.kdemo --screenshot title.png || { echo "FAIL: no title picture"; exit 1; }

started=$(now_ms)
"$wine" "$krast_exe" --record game.kdemo --dump-state window.json > out.txt 2> err.txt &
pid=$!
win=""
for _ in $(seq 300); do
  win=$(xdotool search --name "^Krast of MORVEX" 2> /dev/null | head -n 1)
  [ -n "$win" ] && break
  sleep 0.05
done
[ -n "$win" ] || { echo "FAIL: no window"; cat err.txt; kill $pid; exit 1; }
window_ms=$(($(now_ms) - started))
title_ms=""
# Up to 15 s: the notice that the game is recorded covers the picture's top for its first seconds.
for _ in $(seq 150); do
  capture_picture shown.png
  same_picture shown.png title.png && { title_ms=$(($(now_ms) - started)); break; }
  sleep 0.1
done
[ -n "$title_ms" ] || { cp shown.png "$output_dir/windows-title-shown.png"
  fail "the window does not show the title picture (it shows $output_dir/windows-title-shown.png)"; }
echo "krast.exe under Wine: the window after $window_ms ms, the title picture after ${title_ms:-?} ms"
xdotool windowfocus --sync "$win" 2> /dev/null

# F12: the picture as a PNG in the Pictures folder (the prefix's, which Wine links into its home).
xdotool key F12
shot=""
for _ in $(seq 50); do
  shot=$(ls "$WINEPREFIX"/drive_c/users/*/Pictures/krast-*.png 2> /dev/null | head -n 1)
  [ -n "$shot" ] && break
  sleep 0.1
done
if [ -z "$shot" ]; then
  fail "F12 saved no screenshot in the Pictures folder"
else
  cmp -s "$shot" title.png || fail "the F12 screenshot is not the title picture"
fi
case "$(xdotool getwindowname "$win")" in
  *"screenshot saved to "*Pictures*krast-*.png) ;;
  *) fail "the title does not say where the screenshot went: $(xdotool getwindowname "$win")" ;;
esac

# A key starts a game: Space held until the recording shows the game read it; the picture leaves the title.
start_game game.kdemo
wait_picture_change title.png 30 || fail "Space did not start a game"
for key in Down Right Up Left space Tab Return; do hold $key 0.4; done

# The File menu opened with the mouse, then closed with Esc.
capture_picture closed.png
xdotool mousemove --window "$win" 12 5 click 1
if wait_picture_change closed.png 50; then
  import -window "$win" "$output_dir/windows-menu.png" 2> /dev/null
  capture_picture open.png
  xdotool key Escape
  wait_picture_change open.png 50 || fail "Esc did not close the menu"
else
  fail "the menu did not open"
fi

xdotool key ctrl+q
wait $pid
status=$?
[ $status -eq 0 ] || { fail "Ctrl+Q: exit status $status"; cat err.txt; }
"$linux_krast" --headless --play game.kdemo --dump-state linux.json || fail "the recording does not replay on Linux"
grep -q '"floorNo":1' window.json || fail "the recorded game did not start"
cmp -s window.json linux.json || fail "the Linux replay ends in another state than the window"

# A demo dropped onto krast.exe: Explorer starts it in another folder with the demo's whole path as its
# one argument. The title says the demo plays until it runs out; then Ctrl+Q still quits.
dropped="Z:$(pwd | tr / '\\')\\game.kdemo"
mkdir -p elsewhere
(cd elsewhere && "$wine" "$krast_exe" "$dropped" > out.txt 2> err.txt) &
pid=$!
win=""
for _ in $(seq 300); do
  win=$(xdotool search --name "game.kdemo" 2> /dev/null | head -n 1)
  [ -n "$win" ] && break
  sleep 0.05
done
if [ -z "$win" ]; then
  fail "a demo named alone does not play in the window"; cat elsewhere/err.txt; kill $pid
else
  echo "the dropped demo plays: $(xdotool getwindowname "$win")"
  ended=""
  for _ in $(seq 600); do
    # At its end a demo waits, paused, and the title says so.
    case "$(xdotool getwindowname "$win" 2> /dev/null)" in *"has ended"*) ended=yes; break ;; *) sleep 0.1 ;; esac
  done
  [ -n "$ended" ] || fail "the dropped demo never ran out"
  xdotool windowfocus --sync "$win" 2> /dev/null
  xdotool key ctrl+q
  wait $pid
  status=$?
  [ $status -eq 0 ] || { fail "Ctrl+Q after the dropped demo: exit status $status"; cat elsewhere/err.txt; }
fi
finish
