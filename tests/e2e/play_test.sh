#!/usr/bin/env bash
# The real program under Xvfb, played with xdotool: the ball drops and
# settles, the course is seen from behind it, a mouse stroke moves it, the
# club comes back at the resting ball, arrow releases turn the view, and the
# window closes like a window manager would close it. P hides the next
# stroke's path, which the aim line then stands for, and shows it again.
#   tests/e2e/play_test.sh GAME SEND_CLOSE [SHOTS_DIR]
set -euo pipefail

# shellcheck source=tests/e2e/screen.sh
source "$(dirname "$(realpath "$0")")/screen.sh"
screen_test 3 "$@"
game=$(realpath "$1")
send_close=$(realpath "$2")

start_game "$game"
xdotool windowfocus --sync "$window"
[ "${WIDTH}x$HEIGHT" = 400x400 ] || fail "window is ${WIDTH}x$HEIGHT"

# The drop at start takes 49 frames, under a second; the club then appears.
until_club tee present || fail "no club at the tee"
expect tee 200 200 255,255,255 "the ball at the centre of the view"
expect tee 250 300 0,255,0 "the near field's green"
expect tee 150 200 0,191,0 "the near field's dark green"
expect tee 200 60 0,0,255 "the blue strip"
expect tee 330 60 255,0,0 "a red plate on the far field"
# The scorecard's white letters in the top-left corner, the aim line's yellow.
# The tests are awk's, in single quotes so that its fields stay unexpanded.
# shellcheck disable=SC2016
[ "$(pixels_like tee 120 80 '$3 > 230 && $4 > 230 && $5 > 230')" -gt 100 ] ||
  fail "no scorecard in the top-left corner"
# shellcheck disable=SC2016
[ "$(pixels_like tee "$WIDTH" "$HEIGHT" '$3 > 240 && $4 > 240 && $5 < 20')" -gt 20 ] ||
  fail "no stroke path"

# until_changed SHOT THAN: takes the shot again and again, for up to 5 s,
# until it differs from the shot THAN in the rows of the scene.
until_changed() {
  for _ in $(seq 25); do
    shot "$1"
    [ "$(scene_differing "$1" "$2")" -gt 20 ] && return 0
    sleep 0.2
  done
  return 1
}
xdotool key --window "$window" p
until_changed aim tee || fail "P did not hide the stroke's path"
# shellcheck disable=SC2016
[ "$(pixels_like aim "$WIDTH" "$HEIGHT" '$3 > 240 && $4 > 240 && $5 < 20')" -gt 20 ] ||
  fail "no aim line"
xdotool key --window "$window" p
until_changed path aim || fail "P did not show the stroke's path again"
[ "$(scene_differing tee path)" -le 20 ] || fail "the path shown again is not the first"

# Two steps down and the strike. The ball then rolls for about a second,
# without the club, and the club comes back at the ball when it rests.
swing_step DOWN
swing_step DOWN
[ "$(grey_pixels_now)" -gt 20 ] || fail "the swing steps alone moved the ball"
swing_step DOWN
until_club moving absent || fail "the club is still drawn after the strike"
until_club rest present || fail "no club at the resting ball"
expect rest 200 200 255,255,255 "the resting ball at the centre of the view"
[ "$(differing tee rest)" -gt 1000 ] || fail "the ball did not move"
letters tee
letters rest
[ "$(compare -metric AE "$shots/tee-letters.png" "$shots/rest-letters.png" null: 2>&1 || true)" -gt 10 ] ||
  fail "the scorecard did not count the stroke"

for _ in 1 2 3 4 5; do
  xdotool key --window "$window" Left
done
sleep 0.5
shot turned
[ "$(differing rest turned)" -gt 1000 ] || fail "the arrow releases did not turn the view"

# Drags from near the top edge to above the window raise the club: three of
# them leave it drawn at the resting ball (read as moves down, they strike).
for _ in 1 2 3; do
  xdotool mousemove --window "$window" 200 10 mousedown 1 \
    mousemove "$((X + 200))" "$((Y - 50))" mouseup 1
  sleep 0.2
done
sleep 0.5
[ "$(grey_pixels_now)" -gt 20 ] || fail "drags above the window struck the ball"
expect now 200 200 255,255,255 "the ball still at the centre of the view"

close_game "$send_close"
echo "play test passed; screenshots in $shots"
