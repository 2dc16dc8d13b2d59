# Sourced first by the shell tests that drive the game's real window with xdotool: skips the test (exit
# 77) without xdotool or an X display, moves into a temporary folder removed at exit, and defines the
# helpers the tests share (xdotool_helpers.sh).
command -v xdotool > /dev/null 2>&1 || { echo "no xdotool: skipped"; exit 77; }
[ -n "${DISPLAY:-}" ] && xdotool getmouselocation > /dev/null 2>&1 || { echo "no X display: skipped"; exit 77; }
helpers=$(cd "$(dirname "$0")/../window" && pwd)/xdotool_helpers.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"  # the player's own settings and session stay untouched
. "$helpers"
