#!/usr/bin/env bash
# The golden round in a real window under Xvfb, twice: presented with boxes
# of the back buffer where the driver offers them, and with every frame drawn
# whole and swapped (QUINDLE_FULL_REDRAW forces it). The window's pixels must
# be the same at every frame, screenshots taken while the ball rolls must be
# identical, and each run must have taken its own path.
#   tests/e2e/present_test.sh ROUND_FRAMES [SHOTS_DIR]
# Run from the folder where club.bmp is.
set -euo pipefail

# shellcheck source=tests/e2e/screen.sh
source "$(dirname "$(realpath "$0")")/screen.sh"
screen_test 2 "$@"
round_frames=$(realpath "$1")
# Frames within the drop, the roll onto the ramp, the climb and the mound.
shot_frames=(30 250 430 560)

# Each run keeps its best round in a folder of its own: a best kept by the
# other run, or by another test running beside this one, would change the
# scorecard's text and so every frame.
for run in boxes whole; do
  rm -rf "${shots:?}/$run"
  mkdir -p "$shots/$run/state"
done
XDG_STATE_HOME="$shots/boxes/state" \
  "$round_frames" "$shots/boxes" "${shot_frames[@]}" >"$shots/boxes/frames.txt" ||
  fail "the round with boxes did not finish"
XDG_STATE_HOME="$shots/whole/state" QUINDLE_FULL_REDRAW=1 \
  "$round_frames" "$shots/whole" "${shot_frames[@]}" >"$shots/whole/frames.txt" ||
  fail "the round drawn whole did not finish"

# frames RUN: "number fingerprint" of every frame of the run.
frames() {
  awk '$1 == "frame" { print $2, $4 }' "$shots/$1/frames.txt"
}
# presents RUN HOW: how many frames of the run reached the window so.
presents() {
  awk -v how="$2" '$1 == "frame" && $3 == how' "$shots/$1/frames.txt" | wc -l
}

boxes=$(presents boxes box)
[ "$boxes" -gt 300 ] || fail "only $boxes frames presented a box"
[ "$(presents whole box)" = 0 ] || fail "QUINDLE_FULL_REDRAW still presented boxes"
[ "$(frames boxes | wc -l)" -gt 600 ] || fail "the round is too short"
if ! diff <(frames boxes) <(frames whole) >"$shots/frames.diff"; then
  fail "the window differs at frames: $(grep -c '^<' "$shots/frames.diff") (see $shots/frames.diff)"
fi
for frame in "${shot_frames[@]}"; do
  grep -q "^frame $frame box " "$shots/boxes/frames.txt" || fail "frame $frame presented no box"
  count=$(compare -metric AE "$shots/boxes/frame-$frame.png" "$shots/whole/frame-$frame.png" \
    "$shots/diff-$frame.png" 2>&1) || true
  [ "$count" = 0 ] || fail "frame $frame: $count pixels differ"
done
echo "$boxes of $(frames boxes | wc -l) frames presented a box; every frame the same"
