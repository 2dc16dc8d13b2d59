#!/usr/bin/env bash
# Installs the missing Debian packages of the named groups of tools/dev/debian-packages.txt through apt-get.
# Usage: tools/dev/setup.sh GROUP...   (play, package, web, test, windows, art; 'all' or none: every group)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
list="$here/debian-packages.txt"
groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(all)
for group in "${groups[@]}"; do
  [ "$group" = all ] || grep -qx "\[$group\]" "$list" || { echo "setup.sh: no group '$group' in $list" >&2; exit 2; }
done

wanted() {  # group: is it one of the groups asked for?
  local group
  for group in "${groups[@]}"; do [ "$group" = all ] || [ "$group" = "$1" ] && return 0; done
  return 1
}

# Installed packages and what they provide (a Node.js from elsewhere may provide npm, for example).
present=" $(dpkg-query -W -f='${db:Status-Abbrev} ${Package} ${Provides}\n' 2>/dev/null |
  awk '/^ii/ { $1 = ""; print }' | sed -E 's/\([^)]*\)//g; s/[,:]/ /g' | tr -s ' \n' ' ') "
missing=()
group=""
while read -r line; do
  line=${line%%#*}
  line=$(echo "$line" | xargs)
  [ -n "$line" ] || continue
  if [[ $line =~ ^\[(.*)\]$ ]]; then
    group=${BASH_REMATCH[1]}
  elif wanted "$group" && [[ $present != *" $line "* ]]; then
    missing+=("$line")
  fi
done < "$list"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get install -y --no-install-recommends "${missing[@]}" ||
    { $sudo apt-get update && $sudo apt-get install -y --no-install-recommends "${missing[@]}"; }
fi
