#!/usr/bin/env bash
# Checks C++ files against the repository's .clang-format with Debian's clang-format 14: every tracked
# file, or the files given. Lists each file that differs with its first difference; fix one with
# `clang-format-14 -i FILE`.
#   tools/dev/check-format.sh [FILE...]
set -euo pipefail
cd "$(dirname "$0")/../.."
format=$(command -v clang-format-14) ||
  { echo "check-format: clang-format-14 is missing (tools/dev/setup.sh installs it)" >&2; exit 1; }
if [ $# -gt 0 ]; then
  files=("$@")
else
  command -v git > /dev/null ||
    { echo "check-format: git is not installed, so no list of tracked files (tools/dev/setup.sh test installs it)" >&2; exit 1; }
  git rev-parse --is-inside-work-tree > /dev/null 2>&1 ||
    { echo "check-format: $PWD is not a git checkout, so no list of tracked files (name the files instead)" >&2; exit 1; }
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
fi
# One run over all files; the first difference in each file that has one.
report=$("$format" --dry-run --Werror "${files[@]}" 2>&1) && status=0 || status=$?
differing=$(echo "$report" | grep -- '-Wclang-format-violations' | awk -F: '!seen[$1]++') || true
if [ $status -ne 0 ] || [ -n "$differing" ]; then
  if [ -n "$differing" ]; then
    echo "$differing"
    echo "check-format: $(echo "$differing" | wc -l) of ${#files[@]} files do not match .clang-format" >&2
  else
    echo "check-format: clang-format failed: $report" >&2  # a missing file, a broken .clang-format
  fi
  exit 1
fi
echo "check-format: ${#files[@]} files match .clang-format"
