#!/usr/bin/env bash
# Checks the Debian package: lintian (no errors; its warnings shown), the AppStream metadata and the
# desktop entry, then 'apt-get install' of it into a bare Debian root (debootstrap minbase, made once
# per build tree and kept as a tarball), where 'krast --version', 'man krast' and a headless replay of
# a fixture demo must work, the replay's dump equal to the one REFERENCE_PROGRAM writes (by default the
# normal build's, build-test/shell/krast, brought up to date first), the game must start with a
# typo in its settings file, and xdg-mime must know a demo file's type and open it with the game.
# The bare root's mounts (/proc, /dev, apt's archives) live in a mount namespace of its own: they end
# with the check, however it ends, and the root is removed only once nothing is mounted in it.
# Usage: packaging/check_deb.sh dist/krast_VERSION_amd64.deb [REFERENCE_PROGRAM]   (root or sudo; apt's network)
set -euo pipefail

# The install, run as root in a private mount namespace (unshare -m): every mount made here is gone
# when this process and its children end, even if they are killed, and none reaches the host's tree.
#   check_deb.sh --in-bare-root ROOT DEB ARCHIVES
if [ "${1:-}" = --in-bare-root ]; then
  root=$2 deb=$3 archives=$4
  mounts=(proc dev dev/pts var/cache/apt/archives)
  cleanup() {
    trap - EXIT INT TERM HUP
    local m left=""
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
      m=$root/${mounts[i]}
      ! mountpoint -q "$m" || umount -R "$m" || umount -R -l "$m" || true
    done
    for m in "${mounts[@]}"; do mountpoint -q "$root/$m" && left+=" $root/$m"; done
    [ -n "$left" ] || ! mountpoint -q "$root" || umount "$root" || left+=" $root"
    # Never into a mount: the host's /dev or /proc must not be reached by the removal.
    [ -z "$left" ] || { echo "check_deb: still mounted, not removed:$left" >&2; exit 1; }
    rm -rf --one-file-system "$root"
  }
  trap cleanup EXIT
  trap 'exit 143' INT TERM HUP  # a timeout or Ctrl+C still unmounts and removes
  # The root is a private mount of its own first: what is mounted in it never reaches another namespace,
  # also where this namespace keeps the propagation it was given (a chroot, see below).
  mount --bind "$root" "$root"
  mount --make-rprivate "$root"
  for m in proc dev dev/pts; do mount --bind "/$m" "$root/$m"; done
  mount --bind "$archives" "$root/var/cache/apt/archives"  # kept: later runs download less
  in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin:/usr/games HOME=/root \
    LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive /bin/bash -ec "$1"; }
  install="apt-get install -y --no-install-recommends /tmp/$(basename "$deb") man-db > /tmp/apt.log 2>&1"
  in_root "apt-get update -q > /tmp/apt.log 2>&1 && $install" ||
    { tail -20 "$root/tmp/apt.log"; exit 1; }
  in_root "krast --version"
  in_root "man krast 2> /dev/null | grep -q -- '--fuzz-seed' && man -w krast"
  in_root "krast --headless --play /tmp/guided-6.kdemo --dump-state /tmp/guided-6.json"
  cp "$root/tmp/guided-6.json" "$(dirname "$root")/installed-guided-6.json"
  # The installed program with a typo in its settings file: one line, and a game that runs (SDL's dummy
  # video, no display).
  in_root "/tmp/players_files_test.sh /usr/games/krast"
  # A desktop's view of a demo file: xdg-mime (with the shared MIME database, its reader and the
  # desktop entries' cache that a desktop brings) knows the type by the name and by the first line, and
  # opens it with the game.
  in_root "apt-get install -y --no-install-recommends xdg-utils libfile-mimeinfo-perl shared-mime-info \
    desktop-file-utils > /tmp/apt.log 2>&1" || { tail -20 "$root/tmp/apt.log"; exit 1; }
  in_root 'cp /tmp/guided-6.kdemo /tmp/x.kdemo && cp /tmp/guided-6.kdemo /tmp/unnamed-demo
    type=$(xdg-mime query filetype /tmp/x.kdemo); echo "xdg-mime query filetype x.kdemo: $type"
    by_content=$(xdg-mime query filetype /tmp/unnamed-demo); echo "xdg-mime query filetype unnamed-demo: $by_content"
    opener=$(xdg-mime query default application/x-krast-demo)
    echo "xdg-mime query default application/x-krast-demo: $opener"
    [ "$type" = application/x-krast-demo ] && [ "$by_content" = application/x-krast-demo ] &&
      [ "$opener" = krast.desktop ] || { echo "check_deb: xdg-mime does not give the demo type or krast.desktop" >&2; exit 1; }'
  exit 0
fi

[ $# -ge 1 ] || { echo "usage: packaging/check_deb.sh dist/krast_VERSION_amd64.deb [REFERENCE_PROGRAM]" >&2; exit 2; }
[ -f "$1" ] || { echo "check_deb: no package $1 (./build.sh package writes it)" >&2; exit 1; }
deb=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/.."
for tool in lintian appstreamcli desktop-file-validate dpkg-deb debootstrap unshare mountpoint chroot; do
  command -v "$tool" > /dev/null ||
    { echo "check_deb: $tool is not installed (tools/dev/setup.sh test installs it)" >&2; exit 1; }
done
if [ $# -ge 2 ]; then
  reference=$(realpath "$2")
else  # the normal build's program, as the sources are now
  [ -f build-test/build.ninja ] ||
    { echo "check_deb: no normal build in build-test to compare with (tools/dev/run-tests.sh normal makes it)" >&2; exit 1; }
  cmake --build build-test --target krast
  reference=$PWD/build-test/shell/krast
fi
[ -x "$reference" ] || { echo "check_deb: no program at $reference to compare with" >&2; exit 1; }
work=$PWD/build-package/check
cache=$PWD/build-package/bare-root
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
root=$work/root
# What a killed run left: its namespace's mounts ended with it, so only files remain (and the removal
# stays on this file system whatever happened).
if [ -d "$root" ] && findmnt -rn -o TARGET | grep -q "^$root/"; then
  echo "check_deb: something is mounted under $root; unmount it first (umount -R)" >&2
  exit 1
fi
$sudo rm -rf --one-file-system "$work"
mkdir -p "$work" "$cache/apt-archives"

echo "-- lintian"
status=0
lintian --fail-on error --display-info --pedantic "$deb" > "$work/lintian.log" 2>&1 || status=$?
grep -v "running with root privileges" "$work/lintian.log" || echo "(nothing to report)"
[ $status -eq 0 ] || { echo "lintian found errors" >&2; exit 1; }

echo "-- appstreamcli and desktop-file-validate"
dpkg-deb -x "$deb" "$work/contents"
# The AppStream id is permanent: the metadata is named after it and says it.
app_id=io.github.krast_game.krast
metainfo=$work/contents/usr/share/metainfo/$app_id.metainfo.xml
[ "$(ls "$work/contents/usr/share/metainfo")" = "$app_id.metainfo.xml" ] ||
  { echo "check_deb: the metadata is not usr/share/metainfo/$app_id.metainfo.xml alone" >&2; exit 1; }
grep -q "<id>$app_id</id>" "$metainfo" || { echo "check_deb: the metadata's id is not $app_id" >&2; exit 1; }
appstreamcli validate --pedantic --no-net "$metainfo"
desktop-file-validate "$work/contents/usr/share/applications/krast.desktop"

echo "-- apt-get install into a bare Debian root"
suite=$(. /etc/os-release; echo "$VERSION_CODENAME")
if [ ! -f "$cache/root.tar" ]; then
  mirror=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null ||
    awk '/^deb /{print $2; exit}' /etc/apt/sources.list)
  echo "making a bare $suite root with debootstrap (once per build tree)"
  $sudo rm -rf --one-file-system "$cache/root"
  $sudo debootstrap --variant=minbase "$suite" "$cache/root" "$mirror" > "$cache/debootstrap.log" 2>&1 ||
    { tail -5 "$cache/debootstrap.log"; exit 1; }
  $sudo cp /etc/apt/sources.list.d/*.sources "$cache/root/etc/apt/sources.list.d/" 2>/dev/null || true
  $sudo tar -C "$cache/root" -cf "$cache/root.tar.part" . && $sudo mv "$cache/root.tar.part" "$cache/root.tar"
  $sudo rm -rf --one-file-system "$cache/root"
fi
mkdir -p "$root"
trap '$sudo rm -rf --one-file-system "$root"' EXIT  # when the namespace did not get to it
trap 'exit 143' INT TERM HUP
$sudo tar -C "$root" -xf "$cache/root.tar"
$sudo cp /etc/resolv.conf "$root/etc/resolv.conf"
$sudo cp "$deb" "$root/tmp/"
$sudo cp tests/fixtures/demos/guided-6.kdemo tests/window/players_files_test.sh "$root/tmp/"
# Inside a chroot (a bare machine tried in a folder) "/" is no mount point and cannot be made private:
# there the namespace keeps the propagation it has, and the root's own private mount keeps its mounts in.
propagation=private
$sudo unshare --mount --propagation private true 2> /dev/null || propagation=unchanged
$sudo unshare --mount --propagation "$propagation" -- "$here/check_deb.sh" --in-bare-root "$root" "$deb" \
  "$cache/apt-archives"
"$reference" --headless --play tests/fixtures/demos/guided-6.kdemo --dump-state "$work/guided-6.json"
cmp "$work/installed-guided-6.json" "$work/guided-6.json"
echo "installed: krast --version, man krast, the headless replay (dump as the build tree's), a settings typo"
echo "and the demo's type (xdg-mime: by name and first line, opened by krast.desktop) work"
