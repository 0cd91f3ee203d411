#!/usr/bin/env bash
# The real program under Xvfb draws only when its picture changes: after a
# long still period the window's pixels must be right again when another
# window has covered it and gone, after a resize, and after the win box has
# been dismissed. The round to the hole is the golden round's strokes, played
# with xdotool.
#   tests/e2e/redraw_test.sh GAME SEND_CLOSE COVER_WINDOW [SHOTS_DIR [SCENARIO...]]
set -euo pipefail

# shellcheck source=tests/e2e/screen.sh
source "$(dirname "$(realpath "$0")")/screen.sh"
# shellcheck source=tests/e2e/scenarios.sh
source "$(dirname "$(realpath "$0")")/scenarios.sh"
screen_test 4 "$@"
game=$(realpath "$1")
send_close=$(realpath "$2")
cover_window=$(realpath "$3")

# cover SHOT: another window over the whole game window for a second; SHOT is
# taken while it is there.
cover() {
  coproc COVER { "$cover_window" "$X" "$Y" "$WIDTH" "$HEIGHT" 1; }
  # Bash forgets a coprocess once it has ended, as the window may have by the
  # time a shot on a loaded machine is taken: its pid is kept here.
  local covering=$COVER_PID
  read -r _ <&"${COVER[0]}"
  shot "$1"
  wait "$covering" 2>/dev/null || true
}
# The window's pixels are then the same as before, but for the text over the
# scene, which changes on its own (the hint goes, a win counts): until_same
# waits for the game to have drawn them again.

# settled_at_the_tee: a new game, once its ball rests at the tee; the shot
# still shows it.
settled_at_the_tee() {
  start_game "$game"
  until_club tee present || fail "no club at the tee"
  until_settled still
  expect still 200 200 255,255,255 "the ball at the centre of the view"
}

scenario_covered_and_uncovered_then_resized() {
  settled_at_the_tee
  cover covered
  expect covered 200 200 255,0,255 "the covering window"
  until_same still uncovered "uncovered"

  xdotool windowsize "$window" 600 450
  until_size 600x450
  until_settled resized
  # The picture at the new size, against the same picture drawn again after an
  # expose of the whole window.
  cover covered_resized
  until_same resized redrawn_resized "resized"
  expect resized 300 225 255,255,255 "the ball at the centre of the larger view"
  xdotool windowsize "$window" 400 400
  until_size 400x400
  until_same still resized_back "resized back"
  close_game "$send_close"
}

# stroke TURNS RAISES: arrow releases (left, or right for a negative count),
# swing steps up, down to the bottom and the strike; returns when the ball
# rests again.
stroke() {
  local turns=$1 raises=$2 key=Left
  if [ "$turns" -lt 0 ]; then
    key=Right
    turns=$((-turns))
  fi
  for _ in $(seq "$turns"); do
    xdotool key --window "$window" "$key"
  done
  for _ in $(seq "$raises"); do
    swing_step UP
  done
  count_before_strike
  for _ in $(seq "$(strike_steps "$raises")"); do
    swing_step DOWN
  done
}

scenario_the_golden_round_to_the_hole_and_the_win_box() {
  settled_at_the_tee
  stroke 14 0
  rest_after_stroke "onto the hazard"
  stroke 10 0
  rest_after_stroke "onto the ramp"
  stroke 11 11
  rest_after_stroke "to the top of the ramp"
  stroke -1 0
  rest_after_stroke "onto the mound"
  stroke 0 0

  box=
  for _ in $(seq 50); do
    box=$(xwininfo -root -tree | awk '/"Winner"/ { print $1; exit }')
    [ -n "$box" ] && break
    sleep 0.2
  done
  [ -n "$box" ] || fail "no win box"
  # A box of the game's window, over it; the frame behind it shows the club at
  # the ball on the hole, whose head the box covers but not the aim line drawn
  # with it, and the round's result at the bottom, once drawn.
  # shellcheck disable=SC2016
  aim_line_pixels() {
    pixels_like win_box "$WIDTH" 190 '$3 > 240 && $4 > 240 && $5 < 20'
}
# shellcheck disable=SC2016
behind_the_box_drawn() {
  shot win_box
  [ "$(aim_line_pixels)" -gt 20 ] &&
    [ "$(rows_like win_box 110 '$3 > 230 && $4 > 230 && $5 > 230')" -gt 150 ]
}
for _ in $(seq 50); do
  behind_the_box_drawn && break
  sleep 0.2
done
box_geometry=$(xdotool getwindowgeometry --shell "$box")
box_x=$(($(sed -n 's/^X=//p' <<<"$box_geometry") + $(sed -n 's/^WIDTH=//p' <<<"$box_geometry") / 2 - X))
box_y=$(($(sed -n 's/^Y=//p' <<<"$box_geometry") + $(sed -n 's/^HEIGHT=//p' <<<"$box_geometry") / 2 - Y))
if [ "$box_x" -le 0 ] || [ "$box_x" -ge "$WIDTH" ] || [ "$box_y" -le 0 ] || [ "$box_y" -ge "$HEIGHT" ]; then
  fail "the win box's centre is not over the game window: $box_x, $box_y in it"
fi
[ "$(aim_line_pixels)" -gt 20 ] || fail "no club at the ball on the hole, before the box"
# shellcheck disable=SC2016
[ "$(rows_like win_box 110 '$3 > 230 && $4 > 230 && $5 > 230')" -gt 150 ] ||
  fail "no result over the scene, at the bottom, off the ball on the cup"
xdotool key --window "$box" Return
# The new round: the ball drops from the start point and rests at the tee.
until_same still new_round "after the win box"

close_game "$send_close"
}

run_scenarios "${@:5}"
echo "screenshots in $shots"
