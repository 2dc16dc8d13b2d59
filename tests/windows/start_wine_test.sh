#!/bin/sh
# Unpacks the zip for the other tests and makes Wine's prefix, with a server that stays up between
# them; the unpacked program answers --version and --help on the console.
# Usage: start_wine_test.sh ZIP VERSION
set -u
here=$(dirname "$0")
. "$here/wine_env.sh"
zip=$1
version=$2
[ -f "$zip" ] || { echo "FAIL: no $zip: build it with tools/windows/build.sh"; exit 1; }
"$wineserver" -k 2> /dev/null  # one left over from an interrupted run
rm -rf "$KRAST_WINE_DIR"
mkdir -p "$WINEPREFIX" "$HOME" "$KRAST_WINE_DIR/program"
(cd "$KRAST_WINE_DIR/program" && cmake -E tar xf "$zip") || { echo "FAIL: cannot unpack $zip"; exit 1; }
cd "$KRAST_WINE_DIR"

started=$(date +%s%N)
# The server must not hold the test's output open, or the test would not end before it.
"$wineserver" -p 120 < /dev/null > /dev/null 2>&1 || fail "Wine's server does not start"
"$wine" "$krast_exe" --version > version.out 2> prefix.err || fail "--version: exit status $?"
echo "Wine's prefix made and the program started in $((($(date +%s%N) - started) / 1000000)) ms"
[ "$(without_cr version.out)" = "krast $version" ] || fail "--version says '$(without_cr version.out)'"
"$wine" "$krast_exe" --help > help.out 2> help.err || fail "--help: exit status $?"
grep -q -- "--headless" help.out || fail "--help does not list the options"
rm -f version.out prefix.err help.out help.err
finish
