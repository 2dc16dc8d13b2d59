#!/usr/bin/env bash
# Figures for hostile inputs: the peak memory of a headless run given a 64 MB one-line demo, of the
# window given a 12,000,000-byte 8-channel 1 kHz sound and a 200 MB one, and how long closing the
# window takes in each state of the game (the target is 200 ms; tests/window/window_close_test).
# Usage: bench/reliability_figures.sh [BUILD_DIR]   (default build-test; needs Xvfb and xvfb-run)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
krast=$build/shell/krast
[[ -x $krast ]] || { echo "reliability_figures: $krast not built" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
peak() { /usr/bin/time -f '%M' -o "$work/rss" "$@" > /dev/null 2>&1 || true; echo "$(($(tail -n 1 "$work/rss") / 1024)) MB"; }

# A WAV header and `bytes` of samples: wav OUT BYTES BITS CHANNELS RATE
wav() {
  python3 - "$@" <<'PY'
import struct, sys
out, data, bits, ch, rate = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
block = ch * bits // 8
with open(out, 'wb') as f:
    f.write(b'RIFF' + struct.pack('<I', 36 + data) + b'WAVEfmt ' +
            struct.pack('<IHHIIHH', 16, 1, ch, rate, rate * block, block, bits) + b'data' + struct.pack('<I', data))
    f.truncate(44 + data)
PY
}

python3 -c "import sys; sys.stdout.write('KRAST-DEMO 1\n' + '0 ' * 31999993 + '\n')" > "$work/line.kdemo"
echo "headless, a 64 MB one-line demo:        peak $(peak "$krast" --headless --play "$work/line.kdemo")"

mkdir -p "$work/game/SOUND"
cp "$krast" "$work/game/krast"
cp "$build"/shell/SOUND/* "$work/game/SOUND/"
for sound in "12000000 8 8 1000" "200000000 16 1 22050"; do
  set -- $sound
  wav "$work/game/SOUND/T005.wav" "$(($1 - 44))" "$2" "$3" "$4"
  echo "window, T005.wav of $1 bytes ($2-bit, $3 channels, $4 Hz): peak" \
    "$(xvfb-run -a /usr/bin/time -f '%M' -o "$work/rss" timeout -s TERM 6 "$work/game/krast" > /dev/null 2>&1 || true
       echo "$(($(tail -n 1 "$work/rss") / 1024)) MB")"
done

if [[ -x $build/tests/window/window_close_test ]]; then
  echo "closing the window (target 200 ms), three tries a state:"
  xvfb-run -a -s "-noreset -screen 0 800x600x24" "$build/tests/window/window_close_test" | grep '^close while'
fi
