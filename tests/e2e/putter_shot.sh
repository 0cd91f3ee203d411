#!/usr/bin/env bash
# Starts the game in a folder and takes a picture of its scene at the tee,
# once the ball has dropped and settled and the putter stands by it; then
# ends the game. The picture leaves out the text over the scene, which
# changes on its own (the help hint goes after ten seconds, which a loaded
# machine may reach before the ball rests). Needs a running X server.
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
# scene FILE: the window's rows between the scorecard and the hint.
scene() {
  import -window "$window" png:- | convert - -crop 400x260+0+90 +repage "$1"
}
# The drop takes under a second; from then on every frame is the same. The
# picture is taken as settled once it has stayed the same for a second: on a
# loaded machine the drop's frames can come further apart than two shots.
sleep 0.8
scene "$shot.previous.png"
same=0
for _ in $(seq 120); do
  sleep 0.25
  scene "$shot"
  if [ "$(compare -metric AE "$shot" "$shot.previous.png" null: 2>&1 || true)" = 0 ]; then
    same=$((same + 1))
    if [ "$same" -ge 4 ]; then
      rm -f "$shot.previous.png"
      exit 0
    fi
  else
    same=0
  fi
  mv "$shot" "$shot.previous.png"
done
echo "FAIL: the picture of $game did not settle within 30 s" >&2
exit 1
