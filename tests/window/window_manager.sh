# Sourced after xdotool_prelude.sh by the window tests that run with or without a window manager:
# `start_window_manager openbox` starts Openbox on the test's display (it is stopped at exit) and waits
# until it manages windows; `start_window_manager none` does nothing. Skips the test (exit 77) when
# the window manager asked for is not installed.
start_window_manager() {
  [ "$1" = none ] && return 0
  command -v openbox > /dev/null 2>&1 && command -v wmctrl > /dev/null 2>&1 ||
    { echo "no openbox or wmctrl: skipped"; exit 77; }
  openbox --sm-disable > "$work/openbox.log" 2>&1 &
  wm_pid=$!
  trap 'kill $wm_pid 2> /dev/null; wait $wm_pid 2> /dev/null; rm -rf "$work"' EXIT
  for _ in $(seq 100); do
    wmctrl -m 2> /dev/null | grep -qi openbox && return 0
    sleep 0.1
  done
  echo "FAIL: openbox did not start"; cat "$work/openbox.log"; exit 1
}
