#!/bin/sh
# The names a demo taken over gets in the real window: a demo read from the standard input gets one no
# command takes for an option, a demo named with nearly the longest name a file may have is recorded on
# under a shortened one, and with no free name left the title and the error output say so in words for
# a window. Exits 77 (skipped) without a display or xdotool.
set -u
krast=$1
fixtures=$2
. "$(dirname "$0")/xdotool_prelude.sh"
mkdir -p "$XDG_CONFIG_HOME/krast" "$XDG_STATE_HOME/krast"
printf '[help]\ntold = true\n' > "$XDG_CONFIG_HOME/krast/settings.toml"
demo="$fixtures/demos/guided-6.kdemo"

# Runs the program with the options given (its standard input from $input) and watches the demo until
# the title says so, pauses, goes back to the first read and takes over there: the demo taken over is
# NAME-from-0.kdemo.
input=/dev/null
take_over_at_the_start() {
  "$krast" "$@" --language en < "$input" 2> run.err &
  pid=$!
  win=$(window_of $pid) || { fail "$2: no window"; return 1; }
  wait_title "$win" "watching" 150 > /dev/null || fail "$2: the title does not say a demo plays"
  xdotool key space Home t
}
quit() {
  xdotool key ctrl+q
  wait $pid || fail "$1: exit status $?"
}

# 1. A demo from the standard input: stdin-from-0.kdemo here, never "--from-0.kdemo".
input=$demo take_over_at_the_start --play -
wait_title "$win" "recording stdin-from-0.kdemo" 150 > /dev/null || fail "stdin: the title does not say where it records"
quit stdin
[ -f stdin-from-0.kdemo ] || { fail "stdin: no stdin-from-0.kdemo"; ls -a; }
[ -e ./--from-0.kdemo ] && fail "stdin: recorded to --from-0.kdemo"

# 2. A demo named with 246 bytes: recorded on under its name cut short, a legal file name.
long=$(printf 'd%.0s' $(seq 240))
cp "$demo" "$long.kdemo"
take_over_at_the_start --play "$long.kdemo"
wait_title "$win" "recording ddd" 150 > /dev/null || fail "long: the title does not say where it records"
quit long
taken=$(ls | grep -- '-from-0\.kdemo$' | grep '^ddd')
[ -n "$taken" ] || { fail "long: the game taken over was not recorded"; cat run.err; }
"$krast" --headless --play "$taken" --dump-state long.json || fail "long: the demo recorded on does not replay"

# 3. Every name taken, beside the demo and in the session's folder: said for a window player.
cp "$demo" taken.kdemo
for folder in . "$XDG_STATE_HOME/krast"; do
  : > "$folder/taken-from-0.kdemo"
  for n in $(seq 2 99); do : > "$folder/taken-from-0-$n.kdemo"; done
done
take_over_at_the_start --play taken.kdemo
wait_title "$win" "taken over, but not recorded" 150 > /dev/null || fail "taken: the title does not say the game is not recorded"
quit taken
grep -q "not recorded: every name from taken-from-0.kdemo to .*taken-from-0-99.kdemo is taken" run.err ||
  { fail "taken: the error output does not say every name is taken"; cat run.err; }
grep -q -- "--force" run.err && fail "taken: a command-line hint in a window"
[ -s taken-from-0.kdemo ] && fail "taken: a file there was replaced"
exit $((failures > 0))
