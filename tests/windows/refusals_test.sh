#!/bin/sh
# Bad input is refused by the Windows program as by the Linux one: the same status, the same one-line
# message, nothing written. Output files are replaced whole (also over an existing file, which
# Windows' rename does not do), and an existing recording is kept without --force.
set -u
here=$(dirname "$0")
. "$here/wine_env.sh"
work_in refusals
good="KRAST-DEMO 1\n0 5\n16 2\n0 1\n"

# Runs both programs with the arguments in new folders linux/ and windows/, each holding in.kdemo with
# the text $1 (printf format) and, when $existing names one, a file with "keep" in it. Sets
# status_linux, status_windows and before (the files there beforehand); the outputs go to */out, */err.
existing=""
run_both() {
  text=$1
  shift
  for side in linux windows; do
    rm -rf $side
    mkdir $side
    printf "$text" > $side/in.kdemo
    [ -z "$existing" ] || echo "keep" > "$side/$existing"
  done
  before=$(ls -A windows)
  # Without a display: a window's refusal not written to a terminal is also said in a message box, which
  # would wait for a click (krast.exe's errors redirected to a file are read there, and need none).
  (cd linux && env -u DISPLAY "$linux_krast" "$@" > out 2> err)
  status_linux=$?
  (cd windows && "$wine" "$krast_exe" "$@" > out 2> err)
  status_windows=$?
}

# Bad demos and options that do not go together: status 2, the same message, nothing written.
expect_refusal() {  # case name, demo text, arguments...
  name=$1
  shift
  run_both "$@"
  [ $status_linux -eq 2 ] || fail "$name: the Linux program's status is $status_linux"
  [ $status_windows -eq 2 ] || fail "$name: krast.exe's status is $status_windows"
  without_cr windows/err | cmp -s linux/err - ||
    fail "$name: the messages differ: '$(cat linux/err)' and '$(without_cr windows/err)'"
  [ "$(ls -A windows | grep -vx -e err -e out)" = "$before" ] || fail "$name: krast.exe wrote $(ls -A windows | tr '\n' ' ')"
  echo "$name: $(cat linux/err | head -n 1)"
}
outputs="--dump-state out.json --screenshot out.png --record copy.kdemo"
expect_refusal "wrong header" "KRAST-DEMO 2\n0 1\n" --headless --play in.kdemo $outputs
expect_refusal "mask too large" "KRAST-DEMO 1\n0 1\n256 1\n" --headless --play in.kdemo $outputs
expect_refusal "count zero, CRLF" "KRAST-DEMO 1\r\n# c\r\n\r\n1 0\r\n" --headless --play in.kdemo $outputs
expect_refusal "not a number" "KRAST-DEMO 1\nleft 2\n" --headless --play in.kdemo $outputs
expect_refusal "binary" "\211PNG\r\n\032\n" --headless --play in.kdemo $outputs
expect_refusal "missing file" "$good" --headless --play missing.kdemo --dump-state out.json
expect_refusal "bad demo to watch in the window" "KRAST-DEMO 1\n1 -2\n" --play in.kdemo
expect_refusal "bad demo named alone (dropped onto krast.exe)" "KRAST-DEMO 1\n1 -2\n" in.kdemo
expect_refusal "two demos named alone" "$good" in.kdemo in.kdemo
expect_refusal "a demo named alone with --headless" "$good" --headless in.kdemo
expect_refusal "screenshot without --headless" "$good" --screenshot out.png
expect_refusal "floor 17" "$good" --floor 17

# The null device is no demo to play (it read as an empty one): refused as a device, nothing written.
(cd windows && "$wine" "$krast_exe" --headless --play NUL --dump-state out.json > out 2> err)
status=$?
[ $status -eq 2 ] || fail "--play NUL: status $status"
grep -q '^krast: NUL: cannot read: not a regular file' windows/err || fail "--play NUL says '$(cat windows/err)'"
[ -e windows/out.json ] && fail "--play NUL wrote out.json"

# A name with a stream part ("x.kdemo:ads", an alternate data stream no folder shows) is no output.
for option in --record --dump-state --screenshot; do
  (cd windows && "$wine" "$krast_exe" --headless --play in.kdemo $option x.kdemo:ads > out 2> err)
  status=$?
  [ $status -eq 2 ] || fail "$option x.kdemo:ads: status $status"
  grep -q '^krast: x.kdemo:ads: cannot write: a name with a stream part (":")' windows/err ||
    fail "$option x.kdemo:ads says '$(cat windows/err)'"
  [ -e windows/x.kdemo ] && fail "$option x.kdemo:ads wrote x.kdemo"
done

# An existing recording is kept without --force.
existing=taken.kdemo
expect_refusal "recording over an existing file" "$good" --headless --play in.kdemo --record taken.kdemo
[ "$(cat windows/taken.kdemo)" = "keep" ] || fail "krast.exe changed the existing recording"
existing=""

# Output files that exist are replaced whole; no temporary file stays behind.
run_both "$good" --headless --play in.kdemo --dump-state out.json --screenshot out.png
for side in linux windows; do
  echo "old" > $side/out.json
  echo "old" > $side/copy.kdemo
done
(cd linux && "$linux_krast" --headless --play in.kdemo --dump-state out.json --record copy.kdemo --force)
(cd windows && "$wine" "$krast_exe" --headless --play in.kdemo --dump-state out.json --record copy.kdemo --force \
  > out 2> err) ||
  fail "replacing existing files: krast.exe's status is $?"
for file in out.json copy.kdemo; do
  cmp -s linux/$file windows/$file || fail "krast.exe did not replace $file with the same content"
done
[ "$(ls -A windows)" = "$(printf 'copy.kdemo\nerr\nin.kdemo\nout\nout.json\nout.png')" ] ||
  fail "files left behind: $(ls -A windows | tr '\n' ' ')"

# A folder that does not exist: refused before the game (status 2) with the reason; the null device
# is written in place.
(cd windows && "$wine" "$krast_exe" --headless --play in.kdemo --dump-state missing/out.json > out 2> err)
status=$?
[ $status -eq 2 ] || fail "a dump into a missing folder: status $status"
grep -q "^krast: missing/out.json: cannot write: " windows/err || fail "a dump into a missing folder says '$(cat windows/err)'"
(cd windows && "$wine" "$krast_exe" --headless --play in.kdemo --dump-state NUL --screenshot nul > out 2> err) ||
  fail "a dump to the null device: status $?"
# A recording to the null device, as to /dev/null: with --force, and only with it (the README allows NUL).
(cd windows && "$wine" "$krast_exe" --headless --play in.kdemo --record NUL --force > out 2> err) ||
  fail "a recording to the null device: status $?, '$(cat windows/err)'"
(cd windows && "$wine" "$krast_exe" --headless --play in.kdemo --record NUL > out 2> err)
status=$?
[ $status -eq 2 ] || fail "a recording to the null device without --force: status $status"
grep -q "^krast: NUL: the file exists; give --force to overwrite it" windows/err ||
  fail "a recording to the null device without --force says '$(cat windows/err)'"
finish
