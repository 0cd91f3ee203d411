#!/usr/bin/env bash
# The real program under Xvfb, with a best round kept as a replay: two of its
# strokes played with xdotool, then V watches the best round from its start
# and every rest of the replay shows the view of the same rest played (the
# same rest point); a key in the middle of the replay gives the round back,
# two strokes in. Then --replay plays a file from the start.
#   tests/e2e/watch_test.sh GAME SEND_CLOSE REPLAY [SHOTS_DIR]
set -euo pipefail

# shellcheck source=tests/e2e/screen.sh
source "$(dirname "$(realpath "$0")")/screen.sh"
screen_test 4 "$@"
game=$(realpath "$1")
send_close=$(realpath "$2")
replay=$(realpath "$3")
# keep_best: the replay as the best round of the game's state folder, which
# start_game makes new at each start; the game reads it when V is pressed.
keep_best() {
  mkdir -p "$shots/state/quindle-golf"
  cp "$replay" "$shots/state/quindle-golf/best-round.replay"
}

# turns N KEY: N releases of an arrow key.
turns() {
  for _ in $(seq "$1"); do
    xdotool key --window "$window" "$2"
  done
}
# until_rest NAME: the club gone with the struck ball, then back at its rest.
until_rest() {
  until_club "$1" absent || fail "$1: the ball did not move"
  until_club "$1" present || fail "$1: the ball did not come to rest"
}
# until_like NAME REFERENCE [ROWS]: takes the shot again and again, for up to
# 30 s, until the scene (or with ROWS=all, the whole window) shows what the
# reference shot shows. A replay rests for a second before its next input.
until_like() {
  for _ in $(seq 150); do
    shot "$1"
    if [ "${3:-scene}" = all ]; then
      [ "$(differing "$2" "$1")" -eq 0 ] && return 0
    else
      [ "$(scene_differing "$2" "$1")" -eq 0 ] && return 0
    fi
    sleep 0.1
  done
  return 1
}
# bottom_text SHOT: white pixels of the text below the scene (the help hint,
# or the replay's line).
bottom_text() {
  convert "$shots/$1.png" -crop "${WIDTH}x$((HEIGHT - scene_bottom))+$X+$((Y + scene_bottom))" \
    -depth 8 txt:- |
    awk -F'[(),]' 'NR > 1 && $3 > 230 && $4 > 230 && $5 > 230 { n++ } END { print n + 0 }'
}

start_game "$game"
keep_best
xdotool windowfocus --sync "$window"
until_club tee present || fail "no club at the tee"
# A slow first frame shows the club over the ball before it drops: the turns
# wait for the drop's rest, as keys sent while the ball moves are not heard.
until_settled tee

# The replay's first two strokes, played: 14 left turns and the club from
# its rest down to the strike, into the water and back to the start point;
# then 10 left turns and the same, onto the ramp.
turns 14 Left
swing_step DOWN
swing_step DOWN
swing_step DOWN
until_rest played1
turns 10 Left
swing_step DOWN
swing_step DOWN
swing_step DOWN
until_rest played2
# The help hint goes ten seconds after the start.
for _ in $(seq 100); do
  shot played2
  [ "$(bottom_text played2)" -eq 0 ] && break
  sleep 0.2
done
[ "$(bottom_text played2)" -eq 0 ] || fail "the help hint stayed"

# V: the best round from the start, its drop and its first two rests, each
# where the rest played was.
xdotool key --window "$window" v
until_like watched0 tee || fail "the replay's drop does not rest at the tee"
until_like watched1 played1 || fail "the replay's first stroke does not rest where it did"
until_like watched2 played2 || fail "the replay's second stroke does not rest where it did"
[ "$(bottom_text watched2)" -gt 0 ] || fail "no line says that a replay plays"

# A key in the middle of the third stroke's aim gives the round back as it
# was: the view, the scorecard and no replay's line.
sleep 1.5
shot aiming
[ "$(scene_differing played2 aiming)" -gt 0 ] || fail "the replay did not aim its third stroke"
xdotool key --window "$window" x
until_like given_back played2 all || fail "the round was not given back"
close_game "$send_close"

# --replay FILE plays the file from the start.
start_game "$game" --replay "$replay"
xdotool windowfocus --sync "$window"
until_like file0 tee || fail "--replay's drop does not rest at the tee"
until_like file1 played1 || fail "--replay's first stroke does not rest where it did"
close_game "$send_close"
echo "watch test passed; screenshots in $shots"
