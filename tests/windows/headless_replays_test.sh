#!/bin/sh
# The Windows program under Wine replays every fixture demo (and gives the same verdict on each), and a long game-like run recorded by
# the Linux program, to the byte-identical state dump and picture of the Linux program; its own
# game-like input, its floors and its recordings are the same too.
# Usage: headless_replays_test.sh FIXTURES
set -u
here=$(dirname "$0")
. "$here/wine_env.sh"
fixtures=$1
work_in headless
cp "$fixtures"/demos/*.kdemo .

# Replays demo $1 with both programs and compares their dumps and pictures.
replay_both() {
  name=${1%.kdemo}
  "$linux_krast" --headless --play "$1" --dump-state "$name.linux.json" --screenshot "$name.linux.png" ||
    fail "$1: the Linux program fails"
  "$wine" "$krast_exe" --headless --play "$1" --dump-state "$name.windows.json" --screenshot "$name.windows.png" \
    > "$name.out" 2> "$name.err" || { fail "$1: krast.exe fails with status $?"; cat "$name.err"; }
  cmp -s "$name.linux.json" "$name.windows.json" || fail "$1: the state dumps differ"
  cmp -s "$name.linux.png" "$name.windows.png" || fail "$1: the pictures differ"
}

for demo in *.kdemo; do
  replay_both "$demo"
  echo "$demo: identical dumps and pictures"
  # The verdict anyone can check: the same bytes on both systems.
  "$linux_krast" --verify "$demo" > "${demo%.kdemo}.linux.verdict" || fail "$demo: the Linux verdict fails"
  "$wine" "$krast_exe" --verify "$demo" > "${demo%.kdemo}.windows.verdict" 2> "${demo%.kdemo}.verdict.err" ||
    fail "$demo: krast.exe --verify fails with status $?"
  cmp -s "${demo%.kdemo}.linux.verdict" "${demo%.kdemo}.windows.verdict" || fail "$demo: the verdicts differ"
done

# 200,000 reads of game-like input recorded on Linux.
reads=200000
seed=20261214
"$linux_krast" --headless --fuzz-reads $reads --fuzz-seed $seed --record fuzz.kdemo > fuzz.linux.txt ||
  fail "the Linux program's game-like run fails"
replay_both fuzz.kdemo
grep -q "^games [1-9][0-9]" fuzz.linux.txt || fail "the game-like run played fewer than ten games"
echo "game-like run of $reads reads: identical dumps and pictures ($(grep '^games [0-9]' fuzz.linux.txt))"

# The same run made by the Windows program: the same report and the same recording, byte for byte.
"$wine" "$krast_exe" --headless --fuzz-reads $reads --fuzz-seed $seed --record fuzz.windows.kdemo \
  > fuzz.windows.txt 2> fuzz.err ||
  fail "krast.exe's game-like run fails with status $?"
without_cr fuzz.windows.txt | cmp -s fuzz.linux.txt - || fail "the game-like runs' reports differ"
cmp -s fuzz.kdemo fuzz.windows.kdemo || fail "the game-like runs' recordings differ"

# A floor printed as text.
"$linux_krast" --floor 16 --rng-state 3141592653 > floor.linux.txt
"$wine" "$krast_exe" --floor 16 --rng-state 3141592653 > floor.windows.txt 2> floor.err || fail "--floor: status $?"
without_cr floor.windows.txt | cmp -s floor.linux.txt - || fail "floor 16 is printed differently"
finish
