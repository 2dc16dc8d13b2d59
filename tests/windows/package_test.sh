#!/bin/sh
# The zip holds the program, its sounds, the read-me and the licences, and nothing else; the program
# is a windowed one that needs no DLL beyond Windows' own, with its version and manifest inside.
# Usage: package_test.sh ZIP VERSION
set -u
here=$(dirname "$0")
. "$here/wine_env.sh"
zip=$1
version=$2
work_in package
[ -f "$zip" ] || { echo "FAIL: no $zip: build it with tools/windows/build.sh"; exit 1; }

cmake -E tar tf "$zip" | grep -v '/$' | sort > contents.txt
sort > expected.txt << END
krast.exe
README.txt
$(for n in 000 001 002 003 004 005 006 007 008 009 010 011 012 013; do echo "SOUND/T$n.wav"; done)
SOUND/TEND.WAV
LICENSES/CLI11.txt
LICENSES/CREDITS.txt
LICENSES/GPL-2.txt
LICENSES/SDL2-debian-copyright.txt
LICENSES/SDL2.txt
LICENSES/gcc-runtime.txt
LICENSES/mingw-w64.txt
LICENSES/nlohmann-json.txt
LICENSES/stb.txt
END
diff expected.txt contents.txt > contents.diff || { fail "the zip's files differ (< expected, > found):"; cat contents.diff; }

cmake -E tar xf "$zip" krast.exe README.txt
command -v x86_64-w64-mingw32-objdump > /dev/null ||
  { echo "FAIL: x86_64-w64-mingw32-objdump is not installed (tools/dev/setup.sh windows installs binutils-mingw-w64-x86-64)"; exit 1; }
x86_64-w64-mingw32-objdump -p krast.exe > headers.txt
grep -q "Subsystem.*Windows GUI" headers.txt || fail "krast.exe is not a windowed (GUI) program"
# Windows' own DLLs only: no libgcc, libstdc++, winpthread or SDL2 DLL has to lie beside the program.
system_dlls="advapi32 cfgmgr32 comdlg32 dinput8 dwmapi gdi32 hid imm32 kernel32 msvcrt ole32 oleaut32 setupapi
  shell32 user32 uxtheme version winmm xinput1_4"
for dll in $(sed -n 's/.*DLL Name: \(.*\)\.dll$/\1/Ip' headers.txt | tr 'A-Z' 'a-z'); do
  echo " $system_dlls " | tr '\n' ' ' | grep -q " $dll " || fail "krast.exe needs $dll.dll, which Windows does not have"
done
grep -q "DLL Name: KERNEL32.dll" headers.txt || fail "no DLL imports found in krast.exe"

x86_64-w64-mingw32-strings -el krast.exe > wide-strings.txt
for value in FileVersion "$version" krast.exe "The Krast of MORVEX"; do
  grep -qF "$value" wide-strings.txt || fail "the version information lacks '$value'"
done
grep -q "activeCodePage" krast.exe || fail "the manifest is not in krast.exe"

grep -q "$(printf '\r')$" README.txt || fail "README.txt does not have Windows line ends"
grep -q "The Krast of MORVEX $version for Windows" README.txt || fail "README.txt does not name the version"
finish
