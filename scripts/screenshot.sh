#!/usr/bin/env bash
# Makes docs/screenshot.png: the game at the tee under Xvfb, after the ball
# has settled. Builds the game first.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${QUINDLE_IN_XVFB:-}" ]; then
  build=build/release
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" >/dev/null
  QUINDLE_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build"
fi

root=$PWD
cd "$1"
LP_NUM_THREADS=2 ./quindle-golf &
pid=$!
trap 'kill "$pid" 2>/dev/null && wait "$pid" || true' EXIT
window=$(timeout 10 xdotool search --sync --name '^Quindle Golf$' | head -n 1)
sleep 2
import -window "$window" "$root/docs/screenshot.png"
echo "wrote docs/screenshot.png"
