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
# The window, searched by the game's pid; a window that goes away during
# the search (another game's, just ended) breaks it, and it is tried again.
window=""
for _ in $(seq 300); do
  window=$(xdotool search --pid "$pid" --name '^Quindle Golf$' 2>/dev/null | head -n 1) &&
    [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || {
  echo "FAIL: no window from $game within 30 s" >&2
  exit 1
}
# scene FILE: the window's rows between the scorecard and the hint.
scene() {
  import -window "$window" png:- | convert - -crop 400x260+0+90 +repage "$1"
}
# at_rest FILE: the next stroke's path is drawn, in its yellow, as it is
# only while the ball rests, with the putter, whatever its picture.
at_rest() {
  [ "$(convert "$1" -depth 8 txt:- |
    awk -F'[(),]' 'NR > 1 && $3 > 240 && $4 > 240 && $5 < 20 { n++ } END { print n + 0 }')" -gt 20 ]
}
# The drop takes under a second; from then on every frame is the same. The
# picture is taken once the ball rests and the picture has stayed the same
# for a second: on a loaded machine a frame of the drop can stay on screen
# longer than that.
sleep 0.8
scene "$shot.previous.png"
same=0
for _ in $(seq 120); do
  sleep 0.25
  scene "$shot"
  if at_rest "$shot" &&
    [ "$(compare -metric AE "$shot" "$shot.previous.png" null: 2>&1 || true)" = 0 ]; then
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
echo "FAIL: the picture of $game did not settle with the ball at rest within 30 s" >&2
exit 1
