#!/usr/bin/env bash
# Checks the Debian package: lintian (no errors; its warnings shown), the AppStream metadata and the
# desktop entry, then 'apt-get install' of it into a bare Debian root (debootstrap minbase, made once
# per build tree and kept as a tarball), where 'krast --version', 'man krast' and a headless replay of
# a fixture demo must work, the replay's dump equal to the one the build tree's program writes, and the
# game must start with a typo in its settings file.
# Usage: packaging/check_deb.sh dist/krast_VERSION_amd64.deb [REFERENCE_PROGRAM]   (root or sudo; apt's network)
set -euo pipefail
deb=$(realpath "$1")
cd "$(dirname "$0")/.."
reference=$(realpath "${2:-build-test/shell/krast}")
work=$PWD/build-package/check
cache=$PWD/build-package/bare-root
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
rm -rf "$work"
mkdir -p "$work" "$cache/apt-archives"

echo "-- lintian"
status=0
lintian --fail-on error --display-info --pedantic "$deb" > "$work/lintian.log" 2>&1 || status=$?
grep -v "running with root privileges" "$work/lintian.log" || echo "(nothing to report)"
[ $status -eq 0 ] || { echo "lintian found errors" >&2; exit 1; }

echo "-- appstreamcli and desktop-file-validate"
dpkg-deb -x "$deb" "$work/contents"
appstreamcli validate --pedantic --no-net "$work"/contents/usr/share/metainfo/*.metainfo.xml
desktop-file-validate "$work/contents/usr/share/applications/krast.desktop"

echo "-- apt-get install into a bare Debian root"
suite=$(. /etc/os-release; echo "$VERSION_CODENAME")
if [ ! -f "$cache/root.tar" ]; then
  mirror=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null ||
    awk '/^deb /{print $2; exit}' /etc/apt/sources.list)
  echo "making a bare $suite root with debootstrap (once per build tree)"
  $sudo rm -rf "$cache/root"
  $sudo debootstrap --variant=minbase "$suite" "$cache/root" "$mirror" > "$cache/debootstrap.log" 2>&1 ||
    { tail -5 "$cache/debootstrap.log"; exit 1; }
  $sudo cp /etc/apt/sources.list.d/*.sources "$cache/root/etc/apt/sources.list.d/" 2>/dev/null || true
  $sudo tar -C "$cache/root" -cf "$cache/root.tar.part" . && $sudo mv "$cache/root.tar.part" "$cache/root.tar"
  $sudo rm -rf "$cache/root"
fi
root=$work/root
mkdir -p "$root"
$sudo tar -C "$root" -xf "$cache/root.tar"
mounts=(proc dev dev/pts var/cache/apt/archives)
cleanup() {
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do $sudo umount "$root/${mounts[i]}" 2> /dev/null || true; done
  $sudo rm -rf "$root"
}
trap cleanup EXIT
for m in proc dev dev/pts; do $sudo mount --bind "/$m" "$root/$m"; done
$sudo mount --bind "$cache/apt-archives" "$root/var/cache/apt/archives"  # kept: later runs download less
$sudo cp /etc/resolv.conf "$root/etc/resolv.conf"
$sudo cp "$deb" "$root/tmp/"
$sudo cp tests/fixtures/demos/guided-6.kdemo "$root/tmp/"
in_root() { $sudo chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin:/usr/games HOME=/root \
  LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive /bin/bash -ec "$1"; }
install="apt-get install -y --no-install-recommends /tmp/$(basename "$deb") man-db > /tmp/apt.log 2>&1"
in_root "apt-get update -q > /tmp/apt.log 2>&1 && $install" ||
  { $sudo tail -20 "$root/tmp/apt.log"; exit 1; }
in_root "krast --version"
in_root "man krast 2> /dev/null | grep -q -- '--fuzz-seed' && man -w krast"
in_root "krast --headless --play /tmp/guided-6.kdemo --dump-state /tmp/guided-6.json"
"$reference" --headless --play tests/fixtures/demos/guided-6.kdemo --dump-state "$work/guided-6.json"
cmp "$root/tmp/guided-6.json" "$work/guided-6.json"
# The installed program with a typo in its settings file: one line, and a game that runs (SDL's dummy video).
$sudo cp tests/window/players_files_test.sh "$root/tmp/"
in_root "/tmp/players_files_test.sh /usr/games/krast"
echo "installed: krast --version, man krast, the headless replay (dump as the build tree's) and a settings typo work"
