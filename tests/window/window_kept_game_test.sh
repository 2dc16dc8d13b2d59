#!/bin/sh
# The game kept to continue, in the real window: the title says so over its plain wall (the rest of the
# title stays pixel for pixel as it is with nothing kept), F3 continues it and keeps no copy, and a new
# game started with Space moves it into kept/ under its day and deepest floor, whole.
# Usage: window_kept_game_test.sh KRAST FIXTURES_DIR [SHOTS_DIR]. Exits 77 (skipped) without a display or
# xdotool. With SHOTS_DIR, the titles with the note in both languages are left there.
set -u
krast=$1
fixtures=$2
shots=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xdotool_prelude.sh"
command -v import > /dev/null 2>&1 || { echo "no ImageMagick: skipped"; exit 77; }
state="$XDG_STATE_HOME/krast"
session="$state/session.kdemo"
mkdir -p "$state" "$XDG_CONFIG_HOME/krast"
printf '[help]\ntold = true\n' > "$XDG_CONFIG_HOME/krast/settings.toml"
# The picture below the menu bar (12 rows, in the language's words), without the rows the note may cover
# (its 26 from row 108 of the picture).
masked() { convert "$1" -crop 320x200+0+12 +repage -fill black -draw 'rectangle 0,106 320,136' "$2"; }
# Waits up to 10 s for window $1's picture, outside the note's rows, to be the plain title (plain.png);
# leaves the picture in $2.
wait_title_picture() {
  for _ in $(seq 100); do
    import -window "$1" "$2" 2> /dev/null &&
      masked "$2" "$2.masked.png" &&
      [ "$(compare -metric AE plain.masked.png "$2.masked.png" null: 2>&1)" = 0 ] && return 0
    sleep 0.1
  done
  return 1
}
note_rows_differ() {
  convert "$1" -crop 320x26+0+120 +repage a.png; convert plain.png -crop 320x26+0+120 +repage b.png
  [ "$(compare -metric AE a.png b.png null: 2>&1)" != 0 ]
}

# The title with nothing kept, once it is on the screen (the wall's words are drawn: the middle is not black).
"$krast" --language en 2> plain.err &
pid=$!
win=$(window_of $pid) || fail "no window"
for _ in $(seq 100); do
  import -window "$win" plain.png 2> /dev/null &&
    [ "$(convert plain.png -crop 320x60+0+40 -format '%[fx:mean > 0.1]' info:)" = 1 ] && break
  sleep 0.1
done
sleep 0.5
import -window "$win" plain.png
masked plain.png plain.masked.png
xdotool key ctrl+q
wait $pid || fail "exit status $? with nothing kept"

# A kept game from floor 5: the note comes over the wall, the rest of the title is the same.
cp "$fixtures/demos/guided-6.kdemo" "$session"
cp "$session" kept.before
printf 'KRAST-SESSION-NOTE 1\nfloor 4\ndeepest 5\nreads 100\n' > "$session.note"
for language in en ja; do
  "$krast" --language $language 2> $language.err &
  pid=$!
  win=$(window_of $pid) || fail "$language: no window"
  wait_title_picture "$win" kept-$language.png || fail "$language: the title is not as it is with nothing kept"
  note_rows_differ kept-$language.png || fail "$language: no note over the title"
  [ -n "$shots" ] && cp kept-$language.png "$shots/title-kept-$language.png"
  if [ $language = en ]; then
    # The replay may be over before a look at the title: the sign is the session's note, written once the
    # keys are handed over inside the game continued, of more reads than the game had.
    xdotool key F3
    for _ in $(seq 300); do grep -q '^reads [0-9]\{5,\}' "$session.note" && break; sleep 0.1; done
    grep -q '^reads [0-9]\{5,\}' "$session.note" || fail "F3 did not continue: $(cat "$session.note")"
  fi
  xdotool key ctrl+q
  wait $pid || fail "$language: exit status $?"
done
[ -d "$state/kept" ] && [ -n "$(ls "$state/kept")" ] && fail "continuing kept a copy: $(ls "$state/kept")"
cp "$session" continued.before

# Space starts a new game: the one continued moves into kept/, whole, named by its deepest floor.
"$krast" --language en 2> new.err &
pid=$!
win=$(window_of $pid) || fail "new game: no window"
wait_title_picture "$win" new.png || fail "new game: no title"
hold space 0.3  # the title goes once Space is let go
for _ in $(seq 100); do [ -n "$(ls "$state/kept" 2> /dev/null)" ] && break; sleep 0.1; done
xdotool key ctrl+q
wait $pid || fail "new game: exit status $?"
kept=$(ls "$state/kept" 2> /dev/null)
case $kept in
  *-floor-5.kdemo) cmp -s "$state/kept/$kept" continued.before || fail "the kept game is not the one replaced" ;;
  *) fail "no kept game named by its deepest floor: '$kept'" ;;
esac
cmp -s "$session" continued.before && fail "the new game did not become the session"
[ -n "$shots" ] && cp new.png "$shots/new-game.png"

# File > Continue lists the session and the kept game; the kept one chosen becomes the session, and the
# session it replaces is kept in its place.
cp "$session" session.before
"$krast" --language en 2> list.err &
pid=$!
win=$(window_of $pid) || fail "list: no window"
wait_title_picture "$win" list.png || fail "list: no title"
xdotool key alt+f; sleep 0.3; xdotool key c
for _ in $(seq 50); do
  import -window "$win" list.png 2> /dev/null && note_rows_differ list.png && ! cmp -s list.png new.png && break
  sleep 0.1
done
[ -n "$shots" ] && cp list.png "$shots/continue-list.png"
xdotool key Down Return
# The kept game, replayed, hands over; its first write makes the session hold more than the kept game.
for _ in $(seq 300); do
  [ "$(wc -c < "$session")" -ge "$(wc -c < continued.before)" ] && ! cmp -s "$session" session.before && break
  sleep 0.1
done
xdotool key ctrl+q
wait $pid || fail "list: exit status $?"
head -c 20000 continued.before > a.part; head -c 20000 "$session" > b.part
cmp -s a.part b.part || fail "the kept game chosen did not become the session"
n=0
for f in "$state"/kept/*.kdemo; do cmp -s "$f" session.before && n=$((n + 1)); done
[ $n = 1 ] || fail "the session replaced by the kept game chosen is not kept: $(ls "$state/kept")"

[ $failures -eq 0 ] && echo "all passed"
[ $failures -eq 0 ] || for f in *.err; do echo "== $f"; grep -v ALSA "$f"; done
exit $((failures > 0))
