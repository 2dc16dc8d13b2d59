#!/bin/sh
# The player's own files with the real program. A settings file with a one-character typo never stops
# the game, in any build (given the package's program, this runs where no X display is, with SDL's dummy
# video driver); the file is left as it was. With a display: a FIFO in the place of the settings file or
# the session never holds the window up at a settings change or at Ctrl+Q: the program quits at once,
# says it could not save, and exits 1; a second program beside a first keeps no session of its own; the
# window speaks the system's language when no setting names one; a session lock that cannot be taken
# keeps no session; the player's own hidden files beside the game's stay.
# Usage: players_files_test.sh KRAST. Without a display (or xdotool) only the typos are tried.
set -u
krast=$1
export LC_ALL=C.UTF-8  # the window's words in English, whatever this machine's locale
if [ -n "${DISPLAY:-}" ] && command -v xdotool > /dev/null 2>&1; then
  . "$(dirname "$0")/xdotool_prelude.sh"  # a folder of its own, the helpers of the window tests
  with_window=yes
else
  work=$(mktemp -d)
  cd "$work"
  failures=0
  fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
  with_window=no
fi
trap 'kill $(jobs -p) 2> /dev/null; rm -rf "$work"' EXIT
# Waits up to $2 tenths of a second for file $1 to hold the text $3.
wait_text() {
  for _ in $(seq "$2"); do grep -qF "$3" "$1" 2> /dev/null && return 0; sleep 0.1; done
  return 1
}
# Whether a window of the game has $1 in its title (xdotool's own search does not match every UTF-8 text).
title_has() {
  for w in $(xdotool search --name Krast 2> /dev/null); do
    xdotool getwindowname "$w" 2> /dev/null | grep -qF "$1" && return 0
  done
  return 1
}
# Waits up to 10 s for a window of the game to have $1 in its title.
wait_title() {
  for _ in $(seq 100); do title_has "$1" && return 0; sleep 0.1; done
  return 1
}

# A typo in the settings file: one line on stderr, a game that runs, the file as it was.
n=0
for typo in '[.window]' '[=' '[[=]]' 'volume = 50,' "$(printf 'a.%.0s' $(seq 5000))a = 1"; do
  n=$((n + 1))
  home="$work/typo$n"
  mkdir -p "$home/config/krast"
  printf 'language = "en"\n[sound]\nvolume = 50\n%s\n' "$typo" > "$home/config/krast/settings.toml"
  cp "$home/config/krast/settings.toml" "$home/before.toml"
  XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$krast" --record "$home/title.kdemo" 2> "$home/err" &
  pid=$!
  wait_text "$home/err" 600 "settings.toml: line" || fail "typo $n: no line about the settings file"
  # The game runs on: the recording (rewritten once a second) shows it reading keys at the title.
  for _ in $(seq 300); do awk 'END {exit NR < 2}' "$home/title.kdemo" 2> /dev/null && break; sleep 0.1; done
  kill -0 $pid 2> /dev/null || fail "typo $n: the game did not keep running"
  kill -TERM $pid
  wait $pid
  status=$?
  [ $status -eq 0 ] || fail "typo $n: exit status $status"
  [ "$(grep -c "^krast: " "$home/err")" -eq 1 ] || { fail "typo $n: not one line of the program's on stderr"; cat "$home/err"; }
  cmp -s "$home/before.toml" "$home/config/krast/settings.toml" || fail "typo $n: the settings file was changed"
done
echo "typos: $n checked"

if [ $with_window = no ]; then
  echo "no X display or no xdotool: the window parts are skipped"
  exit $((failures > 0))
fi

# A FIFO where the program keeps a file of its own: the window quits at once at Ctrl+Q, says why it
# could not save, exits 1, and the FIFO stays a FIFO.
for which in settings session; do
  export XDG_CONFIG_HOME="$work/$which/config" XDG_STATE_HOME="$work/$which/state"
  mkdir -p "$XDG_CONFIG_HOME/krast" "$XDG_STATE_HOME/krast"
  if [ $which = settings ]; then
    fifo="$XDG_CONFIG_HOME/krast/settings.toml"
  else
    fifo="$XDG_STATE_HOME/krast/session.kdemo"
    printf '[help]\ntold = true\n' > "$XDG_CONFIG_HOME/krast/settings.toml"
  fi
  mkfifo "$fifo"
  "$krast" 2> "$which.err" &
  pid=$!
  win=$(window_of $pid) || fail "$which: no window"
  if [ $which = session ]; then
    hold space 0.5  # a game starts: the session would be written from here on
    hold space 0.5
    wait_text "$which.err" 100 "cannot be continued later" || fail "$which: no line about the session"
  else
    xdotool key F10  # a setting changes (the scaling)
  fi
  xdotool key ctrl+q
  wait_end $pid 100 || { fail "$which: the window did not quit within 10 s"; kill -9 $pid; }
  wait $pid
  status=$?
  [ $status -eq 1 ] || fail "$which: exit status $status, not 1"
  grep -q "not a regular file" "$which.err" || { fail "$which: no reason given"; cat "$which.err"; }
  [ -p "$fifo" ] || fail "$which: the FIFO was replaced"
done

# Two programs at once: the second says in its title that its game is not kept, and the first's session
# is the one on disk.
export XDG_CONFIG_HOME="$work/two/config" XDG_STATE_HOME="$work/two/state"
mkdir -p "$XDG_CONFIG_HOME/krast"
printf '[help]\ntold = true\n' > "$XDG_CONFIG_HOME/krast/settings.toml"
"$krast" 2> first.err &
first=$!
window_of $first > /dev/null || fail "two: no first window"
"$krast" 2> second.err &
second=$!
wait_title "not kept to continue" || fail "two: no window title says that the second game is not kept"
[ "$(xdotool search --name "Krast" | wc -l)" -eq 2 ] || fail "two: not two windows"
kill -TERM $second $first
wait $second || fail "two: the second exited $?"
wait $first || fail "two: the first exited $?"

# A session lock that cannot be taken (a folder or a FIFO in its place) is not the program's lock: two
# windows beside it both kept the session, and the last to quit replaced the other's game. Each now says
# in its title and on stderr that its game is not kept, and no session is written.
for kind in folder fifo; do
  export XDG_CONFIG_HOME="$work/lock-$kind/config" XDG_STATE_HOME="$work/lock-$kind/state"
  mkdir -p "$XDG_CONFIG_HOME/krast" "$XDG_STATE_HOME/krast"
  printf '[help]\ntold = true\n' > "$XDG_CONFIG_HOME/krast/settings.toml"
  lock="$XDG_STATE_HOME/krast/session.kdemo.lock"
  if [ $kind = folder ]; then mkdir "$lock"; else mkfifo "$lock"; fi
  "$krast" 2> "lock-$kind.err" &
  pid=$!
  window_of $pid > /dev/null || fail "lock $kind: no window"
  wait_title "not kept to continue (the session's lock cannot be taken)" ||
    fail "lock $kind: no window title says that the game is not kept"
  hold space 0.5  # a game starts: a kept session would be written from here on
  hold space 0.5
  xdotool key ctrl+q
  wait_end $pid 100 || { fail "lock $kind: the window did not quit within 10 s"; kill -9 $pid; }
  wait $pid || fail "lock $kind: exit status $?"
  grep -q "session.kdemo.lock: cannot take the session's lock: .*not kept to continue" "lock-$kind.err" ||
    { fail "lock $kind: no line says why the game is not kept"; cat "lock-$kind.err"; }
  [ -e "$XDG_STATE_HOME/krast/session.kdemo" ] && fail "lock $kind: a session was kept without its lock"
done

# With no language in the settings, the window speaks the system's: the first start's F1 hint in the
# title is in Japanese for a Japanese locale, in English for any other.
for locale in ja_JP.UTF-8 en_US.UTF-8; do
  export XDG_CONFIG_HOME="$work/$locale/config" XDG_STATE_HOME="$work/$locale/state"
  LC_ALL= LANG=$locale "$krast" 2> "$locale.err" &
  pid=$!
  case $locale in ja*) hint="F1: キー一覧" ;; *) hint="F1: keys" ;; esac
  wait_title "$hint" || fail "$locale: no window title says \"$hint\""
  kill -TERM $pid
  wait_end $pid 100 || { fail "$locale: the window did not end within 10 s of SIGTERM"; kill -9 $pid; }
  wait $pid || fail "$locale: exit status $?"
  grep -q language "$XDG_CONFIG_HOME/krast/settings.toml" && fail "$locale: the system's language was written as a choice"
done

# Started with --continue, the hint waits for the hand-over, where the player first looks at the game.
export XDG_CONFIG_HOME="$work/hint/config" XDG_STATE_HOME="$work/hint/state"
mkdir -p "$XDG_STATE_HOME/krast"
printf 'KRAST-DEMO 1\n0 5\n16 2\n0 1\n' > "$XDG_STATE_HOME/krast/session.kdemo"
"$krast" --continue --dump-state handed.json 2> hint.err &
pid=$!
wait_file handed.json 600 || fail "hint: the keyboard was never handed over"
wait_title "F1: keys" || fail "hint: no F1 hint after the hand-over of --continue"
kill -TERM $pid
wait $pid || fail "hint: exit status $?"
grep -q 'told = true' "$XDG_CONFIG_HOME/krast/settings.toml" || fail "hint: not kept as told"
# The player's own hidden files beside the session and the settings stay at a start, however old (names
# like ".session.kdemo.backup" were once taken for the game's temporary files); what a killed write of
# the game left there goes.
export XDG_CONFIG_HOME="$work/own/config" XDG_STATE_HOME="$work/own/state"
mkdir -p "$XDG_CONFIG_HOME/krast" "$XDG_STATE_HOME/krast"
printf '[help]\ntold = true\n' > "$XDG_CONFIG_HOME/krast/settings.toml"
players="$XDG_STATE_HOME/krast/.session.kdemo.backup $XDG_STATE_HOME/krast/.session.kdemo.Saved1
  $XDG_CONFIG_HOME/krast/.settings.toml.backup $XDG_CONFIG_HOME/krast/.settings.toml.krast-backup"
leftovers="$XDG_STATE_HOME/krast/.session.kdemo.krast-Ab3dE9.part $XDG_CONFIG_HOME/krast/.settings.toml.krast-Ab3dE9.part"
for file in $players $leftovers; do echo "a file" > "$file"; touch -d '2 minutes ago' "$file"; done
"$krast" 2> own.err &
pid=$!
window_of $pid > /dev/null || fail "own: no window"
kill -TERM $pid
wait $pid || fail "own: exit status $?"
for file in $players; do [ -f "$file" ] || fail "own: the player's $(basename "$file") was removed at the start"; done
for file in $leftovers; do [ -f "$file" ] && fail "own: the leftover $(basename "$file") was kept"; done
exit $((failures > 0))
