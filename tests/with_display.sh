#!/bin/sh
# Runs a command on a virtual X display of its own. Xvfb picks a free display number itself (-displayfd),
# so tests started at the same moment, or an X server beside them (another run in a chroot shares the
# abstract sockets), never take the same number, as a free-number guess from lock files can.
# Usage: with_display.sh WxH COMMAND [ARG...]   (the command's exit status; 1 when the display does not start)
set -u
size=$1
shift
command -v Xvfb > /dev/null || { echo "with_display: Xvfb is not installed (tools/dev/setup.sh test installs xvfb)"; exit 1; }
dir=$(mktemp -d) || exit 1
mkfifo "$dir/display" || exit 1
# The server keeps none of the test's output open, or the test would not end before it.
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${size}x24" 3> "$dir/display" < /dev/null > "$dir/xvfb.log" 2>&1 &
xvfb=$!
stop() {
  kill "$xvfb" 2> /dev/null
  wait "$xvfb" 2> /dev/null
  rm -rf "$dir"
}
trap stop EXIT
trap 'exit 143' INT TERM HUP
# Blocks until the server has its number (or ends without one: the pipe's writer closes).
read -r number < "$dir/display" || number=""
case $number in
  "" | *[!0-9]*)
    echo "with_display: the virtual X display did not start:"
    cat "$dir/xvfb.log"
    exit 1
    ;;
esac
DISPLAY=":$number" "$@"
