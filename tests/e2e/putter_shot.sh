#!/usr/bin/env bash
# Starts the game in a folder and takes a picture of its window at the tee,
# once the ball has dropped and settled and the putter stands by it; then
# ends the game. Needs a running X server.
#   tests/e2e/putter_shot.sh GAME FOLDER SHOT.png
set -euo pipefail
game=$(realpath "$1")
folder=$2
shot=$3

(cd "$folder" && LP_NUM_THREADS=2 exec "$game") &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT
window=$(timeout 10 xdotool search --sync --pid "$pid" --name '^Quindle Golf$' | head -n 1) || {
  echo "FAIL: no window from $game" >&2
  exit 1
}
# The drop takes under a second; from then on every frame is the same.
sleep 0.8
import -window "$window" "$shot.previous.png"
for _ in $(seq 30); do
  sleep 0.3
  import -window "$window" "$shot"
  if [ "$(compare -metric AE "$shot" "$shot.previous.png" null: 2>&1 || true)" = 0 ]; then
    rm -f "$shot.previous.png"
    exit 0
  fi
  mv "$shot" "$shot.previous.png"
done
echo "FAIL: the picture of $game did not settle within 10 s" >&2
exit 1
