#!/usr/bin/env bash
# Cross-builds Debian's own SDL2 source (the version of the installed libsdl2-dev) as a static Windows
# library, once per version, into CACHE/sdl2-VERSION; prints that folder.
# Usage: tools/windows/sdl2.sh CACHE
# The source comes through a private apt configuration under CACHE/apt: a deb-src line for the mirror
# and suite the machine's apt got libsdl2-dev from. The machine's own apt sources and lists are not
# touched.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$1"
cache=$(cd "$1" && pwd)

version=$(dpkg-query -W -f='${Version}' libsdl2-dev 2> /dev/null) ||
  { echo "sdl2.sh: libsdl2-dev is not installed (run tools/dev/setup.sh)" >&2; exit 1; }
source_package=$(dpkg-query -W -f='${source:Package}' libsdl2-dev)
prefix=$cache/sdl2-$version
if [ -f "$prefix/built" ]; then
  echo "$prefix"
  exit 0
fi

# "500 http://deb.debian.org/debian bookworm/main amd64 Packages" under the installed version.
read -r mirror suite component < <(apt-cache policy libsdl2-dev | awk -v version="$version" '
  { sub(/^ *\*\*\* +/, "") }
  $1 == version { in_version = 1; next }
  in_version && NF >= 3 && $2 ~ /:/ && $3 ~ /\// { split($3, part, "/"); print $2, part[1], part[2]; exit }
  in_version && NF == 2 { in_version = 0 }') ||
  { echo "sdl2.sh: no archive of this machine's apt holds libsdl2-dev $version" >&2; exit 1; }

apt_dir=$cache/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/parts"
echo "deb-src $mirror $suite $component" > "$apt_dir/sources.list"
apt_options=(
  -o Dir::Etc::SourceList="$apt_dir/sources.list"
  -o Dir::Etc::SourceParts="$apt_dir/parts"
  -o Dir::State::Lists="$apt_dir/lists"
  -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=  # the machine's package caches stay as they are
  -o APT::Sandbox::User="$(id -un)"                      # downloads go to a folder of ours
)
echo "sdl2.sh: fetching $source_package $version from $mirror $suite/$component" >&2
apt-get "${apt_options[@]}" -qq update
source_dir=$cache/sdl2-source
rm -rf "$source_dir" "$prefix"
mkdir -p "$source_dir"
(cd "$source_dir" && apt-get "${apt_options[@]}" -qq source "$source_package=$version" > /dev/null)
unpacked=$(find "$source_dir" -mindepth 1 -maxdepth 1 -type d | head -n 1)
[ -f "$unpacked/CMakeLists.txt" ] || { echo "sdl2.sh: the source did not unpack" >&2; exit 1; }

echo "sdl2.sh: cross-building SDL2 $version (static)" >&2
cmake -S "$unpacked" -B "$source_dir/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  > "$source_dir/configure.log" 2>&1 || { cat "$source_dir/configure.log" >&2; exit 1; }
cmake --build "$source_dir/build" -j "$(nproc)" > "$source_dir/build.log" 2>&1 ||
  { tail -n 40 "$source_dir/build.log" >&2; exit 1; }
cmake --install "$source_dir/build" > /dev/null
cp "$unpacked/debian/copyright" "$prefix/share/licenses/SDL2/debian-copyright"
rm -rf "$source_dir"
touch "$prefix/built"
echo "$prefix"
