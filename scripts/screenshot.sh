#!/usr/bin/env bash
# Makes docs/screenshot.png: the game at the tee under Xvfb, after the ball
# has settled, with the scorecard, the next stroke's path and its words, and
# the help hint. Builds the game first.
set -euo pipefail
# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "$0")/lib/xvfb.sh"
cd "$(dirname "$0")/.."

if ! in_own_xvfb; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" >/dev/null
  run_in_own_xvfb build/release
fi

root=$PWD
cd "$1"
# A first run's scorecard, whatever best round the user has kept.
state=$(mktemp -d)
XDG_STATE_HOME=$state LP_NUM_THREADS=2 ./quindle-golf &
pid=$!
trap 'kill "$pid" 2>/dev/null && wait "$pid" || true; rm -rf "$state"' EXIT
window=$(timeout 10 xdotool search --sync --name '^Quindle Golf$' | head -n 1)
sleep 2
import -window "$window" "$root/docs/screenshot.png"
echo "wrote docs/screenshot.png"
