#!/bin/sh
# The player's settings change nothing in the game. With every setting away from its default (English,
# sound off, the lowest volume, sharp scaling, the window enlarged, other keys for every game key):
# each reference demo, continued as a session, hands the keyboard over in the very state its reference
# dump gives; and a game played in the window with the player's own keys replays headless to the state
# the window quit in.
# Usage: window_settings_demo_test.sh KRAST FIXTURES_DIR. Exits 77 (skipped) without a display or xdotool.
set -u
krast=$1
fixtures=$2
. "$(dirname "$0")/xdotool_prelude.sh"

mkdir -p "$XDG_CONFIG_HOME/krast" "$XDG_STATE_HOME/krast"
cat > "$XDG_CONFIG_HOME/krast/settings.toml" <<'TOML'
language = "en"
[window]
width = 640
height = 456
scaling = "sharp"
[sound]
on = false
volume = 25
[keys]
left = ["A"]
right = ["D"]
up = ["W"]
down = ["S"]
space = ["J", "Space"]
enter = ["K"]
tab = ["L"]
shift = ["E"]
[help]
told = true
TOML
cp "$XDG_CONFIG_HOME/krast/settings.toml" settings.before

for demo in "$fixtures"/demos/*.kdemo; do
  name=$(basename "$demo" .kdemo)
  cp "$demo" "$XDG_STATE_HOME/krast/session.kdemo"
  "$krast" --continue --dump-state "$name.json" 2> "$name.err" &
  pid=$!
  window_of $pid > /dev/null || fail "$name: no window"
  wait_file "$name.json" 600 || fail "$name: the keyboard was never handed over"
  cp "$name.json" "$name.handed.json"
  xdotool key ctrl+q
  wait $pid || fail "$name: exit status $?"
  # The headless replay, which the fixture tests hold to the reference dump.
  "$krast" --headless --play "$demo" --dump-state "$name.headless.json" || fail "$name: no headless replay"
  cmp -s "$name.handed.json" "$name.headless.json" ||
    fail "$name: continued with the settings changed, it ends in another state than its reference"
done

# A game of its own, played with the player's keys.
"$krast" --record own.kdemo --dump-state own-window.json 2> own.err &
pid=$!
window_of $pid > /dev/null || fail "own game: no window"
start_game own.kdemo j l || fail "own game: the bound Space key did not start the game"
# Each bound key held until the game has read it as its game key (Shift with left).
for key_mask in s:8 d:2 w:4 a:1 l:64 k:32 j:16 e:128 a:129; do
  key=${key_mask%:*}
  press_until_read "$key" "${key_mask#*:}" own.kdemo || fail "own game: $key was not read as mask ${key_mask#*:}"
  [ "$key" = e ] || xdotool keyup "$key" e
done
xdotool key ctrl+q
wait $pid || fail "own game: exit status $?"
grep -q '"floorNo":1' own-window.json || fail "own game: the bound Space key did not start the game"
# Each bound key reached the game as its game key: the recording holds each one's mask (Shift with left).
for mask in 1 2 4 8 32 64 129; do
  awk -v m="$mask" 'NR > 1 && $1 == m {found = 1} END {exit !found}' own.kdemo || fail "own game: no read of mask $mask"
done
"$krast" --headless --play own.kdemo --dump-state own-headless.json || fail "own game: the recording does not replay"
cmp -s own-window.json own-headless.json || fail "own game: the headless replay ends in another state than the window"
grep -q "language = .en." "$XDG_CONFIG_HOME/krast/settings.toml" && grep -q "left = \[ .A. \]" "$XDG_CONFIG_HOME/krast/settings.toml" ||
  fail "the settings did not stay"

[ $failures -eq 0 ] && echo "all passed"
[ $failures -eq 0 ] || for f in *.err; do echo "== $f"; grep -v ALSA "$f"; done
exit $((failures > 0))
