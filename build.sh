#!/usr/bin/env bash
# The commands of the README: './build.sh play' builds and starts the game, './build.sh test' runs every
# test, './build.sh package' writes the Debian package, './build.sh web' the web version's archive and
# './build.sh windows' cross-builds the Windows zip into dist/.
set -euo pipefail
cd "$(dirname "$0")"

case "${1:-play}" in
  play)
    tools/dev/setup.sh play
    # A folder of its own: build/ is the developer's, which keeps its tests (an option once set stays
    # in a folder's cache).
    tools/dev/configure-and-build.sh build-play -DCMAKE_BUILD_TYPE=Release -DKRAST_TESTS=OFF -DKRAST_BENCH=OFF
    shift || true
    exec build-play/shell/krast "$@"
    ;;
  test)
    tools/dev/setup.sh all
    tools/dev/run-tests.sh
    ;;
  package)
    tools/dev/setup.sh play package
    # Built as Debian builds its packages: its compiler and linker flags, hardening included.
    # KRAST_WERROR=ON (the test command sets it) makes compiler warnings errors.
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    tools/dev/configure-and-build.sh build-package -DCMAKE_BUILD_TYPE=None -DKRAST_TESTS=OFF -DKRAST_BENCH=OFF \
      -DKRAST_DEBIAN_LAYOUT=ON -DCMAKE_INSTALL_PREFIX=/usr -DKRAST_WERROR="${KRAST_WERROR:-OFF}" \
      -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
      -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
      -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
    rm -f build-package/krast_*.deb
    (cd build-package && cpack -G DEB > cpack.log 2>&1) || { cat build-package/cpack.log; exit 1; }
    deb=$(cd build-package && echo krast_*.deb)
    mkdir -p dist
    cp "build-package/$deb" dist/
    echo "The Debian package is dist/$deb"
    ;;
  web)
    tools/dev/setup.sh play web
    tools/web/build.sh
    rm -f build-web/krast-*-web.zip
    cmake --build build-web --target krast_web_zip
    zip=$(cd build-web && echo krast-*-web.zip)
    mkdir -p dist
    cp "build-web/$zip" dist/
    echo "The web version is dist/$zip"
    ;;
  windows)
    tools/dev/setup.sh play windows
    tools/windows/build.sh
    ;;
  *)
    echo "usage: ./build.sh [play|test|package|web|windows]" >&2
    exit 2
    ;;
esac
