#!/bin/sh
# Wine's settings for the tests of the Windows program, sourced by each of them. Run as a command:
# 'wine_env.sh run PROGRAM ARGUMENTS...' runs a Windows test program, 'wine_env.sh stop' stops Wine's
# server and the virtual X display after the tests. KRAST_WINE_DIR (set by ctest) holds everything Wine
# writes.
: "${KRAST_WINE_DIR:?KRAST_WINE_DIR is set by ctest}"
export WINEPREFIX="$KRAST_WINE_DIR/prefix"
export HOME="$KRAST_WINE_DIR/home"  # Wine links the prefix's Pictures, Desktop... to folders of the home
unset XDG_CONFIG_HOME
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no offer to install .NET or a browser engine
export SDL_AUDIODRIVER=dummy                  # no sound device under test
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
krast_exe="$KRAST_WINE_DIR/program/krast.exe"
linux_krast="${KRAST_LINUX:?KRAST_LINUX is set by ctest}"
# Wine's desktop process, started with the first program, keeps the display it found: every test uses
# the one virtual X display that start_wine_test.sh starts.
[ -f "$KRAST_WINE_DIR/display" ] && export DISPLAY=":$(cat "$KRAST_WINE_DIR/display")"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# The exit status of the test: 0 when nothing failed.
finish() {
  [ "$failures" -eq 0 ] && echo "all passed"
  exit $((failures > 0))
}
# Text as Linux writes it: the Windows program's console output ends its lines with CR LF.
without_cr() { tr -d '\r' < "$1"; }

# A fresh folder of the test's own under KRAST_WINE_DIR, made the working directory: the programs are
# given names relative to it (Wine maps the working directory, not every Linux path).
work_in() {
  rm -rf "${KRAST_WINE_DIR:?}/$1"
  mkdir -p "$KRAST_WINE_DIR/$1"
  cd "$KRAST_WINE_DIR/$1" || exit 1
}

case "$(basename "$0"):${1:-}" in
  wine_env.sh:run)
    shift
    program=$(realpath "$1")
    shift
    work_in "run-$(basename "$program" .exe)"
    exec "$wine" "$program" "$@"
    ;;
  wine_env.sh:stop)
    "$wineserver" -k < /dev/null > /dev/null 2>&1
    [ -f "$KRAST_WINE_DIR/xvfb.pid" ] && kill "$(cat "$KRAST_WINE_DIR/xvfb.pid")" 2> /dev/null
    rm -f "$KRAST_WINE_DIR/xvfb.pid" "$KRAST_WINE_DIR/display"
    exit 0
    ;;
esac
