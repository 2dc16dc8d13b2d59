#!/bin/sh
# Unpacks the zip for the other tests and makes Wine's prefix, with a server and a virtual X display
# that stay up between them; the unpacked program answers --version and --help on the console.
# Usage: start_wine_test.sh ZIP VERSION
set -u
here=$(dirname "$0")
. "$here/wine_env.sh"
zip=$1
version=$2
[ -f "$zip" ] || { echo "FAIL: no $zip: build it with tools/windows/build.sh"; exit 1; }
[ -x "$wine" ] || { echo "FAIL: Wine is not installed: no $wine (tools/dev/setup.sh windows installs wine64)"; exit 1; }
command -v Xvfb > /dev/null || { echo "FAIL: Xvfb is not installed (tools/dev/setup.sh windows installs xvfb)"; exit 1; }
"$here/wine_env.sh" stop  # what an interrupted run left
unset DISPLAY
rm -rf "$KRAST_WINE_DIR"
mkdir -p "$WINEPREFIX" "$HOME" "$KRAST_WINE_DIR/program"
# The display, on a free number; neither it nor Wine's server may hold the test's output open, or the
# test would not end before them.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3> "$KRAST_WINE_DIR/display" < /dev/null > /dev/null 2>&1 &
echo $! > "$KRAST_WINE_DIR/xvfb.pid"
for _ in $(seq 50); do
  [ -s "$KRAST_WINE_DIR/display" ] && break
  sleep 0.1
done
[ -s "$KRAST_WINE_DIR/display" ] || { echo "FAIL: the virtual X display does not start"; exit 1; }
export DISPLAY=":$(cat "$KRAST_WINE_DIR/display")"
(cd "$KRAST_WINE_DIR/program" && cmake -E tar xf "$zip") || { echo "FAIL: cannot unpack $zip"; exit 1; }
cd "$KRAST_WINE_DIR"

started=$(date +%s%N)
"$wineserver" -p 120 < /dev/null > /dev/null 2>&1 || fail "Wine's server does not start"
"$wine" "$krast_exe" --version > version.out 2> prefix.err || fail "--version: exit status $?"
echo "Wine's prefix made and the program started in $((($(date +%s%N) - started) / 1000000)) ms"
[ "$(without_cr version.out)" = "krast $version" ] || fail "--version says '$(without_cr version.out)'"
"$wine" "$krast_exe" --help > help.out 2> help.err || fail "--help: exit status $?"
grep -q -- "--headless" help.out || fail "--help does not list the options"
rm -f version.out prefix.err help.out help.err
finish
