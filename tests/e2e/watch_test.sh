#!/usr/bin/env bash
# The real program under Xvfb, with a best round kept as a replay: two of its
# strokes played with xdotool, then V watches the best round from its start
# and every rest of the replay shows the view of the same rest played (the
# same rest point); a key in the middle of the replay gives the round back,
# two strokes in. Then --replay plays a file from the start.
#   tests/e2e/watch_test.sh GAME SEND_CLOSE REPLAY [SHOTS_DIR [SCENARIO...]]
set -euo pipefail

# shellcheck source=tests/e2e/screen.sh
source "$(dirname "$(realpath "$0")")/screen.sh"
# shellcheck source=tests/e2e/scenarios.sh
source "$(dirname "$(realpath "$0")")/scenarios.sh"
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
# strike_to_rest NAME: two swing steps down and the strike, then the stroke
# counted and the club back at its rest, in the shot NAME.
strike_to_rest() {
  count_before_strike
  swing_step DOWN
  swing_step DOWN
  swing_step DOWN
  rest_after_stroke "$1" "$1"
}
# The notice of a ball sent back ("Into the water") stands in the scene's
# last rows for two seconds of the clock, while a rest lasts frames: on a
# loaded machine, where frames come late, one rest shows it and the same rest
# of the replay does not. The rows above it are the same at every rest.
above_the_notice=320
# above_the_notice_differing SHOT SHOT: pixels of the window that differ in
# the rows from the scorecard down to the notice.
above_the_notice_differing() {
  compare -metric AE -crop "${WIDTH}x$((above_the_notice - scene_top))+$X+$((Y + scene_top))" \
    "$shots/$1.png" "$shots/$2.png" null: 2>&1 || true
}
# until_like NAME REFERENCE [ROWS]: for up to 30 s, until a shot's scene
# above the notice (or with ROWS=all, the whole window) shows what the
# reference shot shows; the shot is then NAME. A replay rests for a second
# before its next input, which a loop of a shot and a comparison can miss on
# a loaded machine: a loop in the background takes the shots one after
# another while this one compares them in turn.
until_like() {
  local taken=0 found="" deadline=$((SECONDS + 30)) capturer
  (
    for ((i = 0; ; i++)); do
      import -window root "$shots/$1-$i.part.png" && mv "$shots/$1-$i.part.png" "$shots/$1-$i.png"
    done
  ) &
  capturer=$!
  while [ -z "$found" ] && [ "$SECONDS" -lt "$deadline" ]; do
    if [ ! -f "$shots/$1-$taken.png" ]; then
      sleep 0.05
      continue
    fi
    if [ "${3:-scene}" = all ]; then
      [ "$(differing "$2" "$1-$taken")" -eq 0 ] && found=$taken
    else
      [ "$(above_the_notice_differing "$2" "$1-$taken")" -eq 0 ] && found=$taken
    fi
    [ -n "$found" ] || rm -f "$shots/$1-$taken.png"
    taken=$((taken + 1))
  done
  kill "$capturer"
  wait "$capturer" 2>/dev/null || true
  [ -n "$found" ] && mv "$shots/$1-$found.png" "$shots/$1.png"
  rm -f "$shots/$1"-[0-9]*.png
  [ -n "$found" ]
}
# bottom_text SHOT: white pixels of the text below the scene (the help hint,
# or the replay's line).
bottom_text() {
  convert "$shots/$1.png" -crop "${WIDTH}x$((HEIGHT - scene_bottom))+$X+$((Y + scene_bottom))" \
    -depth 8 txt:- |
    awk -F'[(),]' 'NR > 1 && $3 > 230 && $4 > 230 && $5 > 230 { n++ } END { print n + 0 }'
}

# first_stroke: the replay's first stroke, played from the tee: 14 left
# turns and the club from its rest down to the strike, into the water and
# back to the start point. The shots tee and played1 show where it rests.
first_stroke() {
  xdotool windowfocus --sync "$window"
  until_club tee present || fail "no club at the tee"
  # A slow first frame shows the club over the ball before it drops: the
  # turns wait for the drop's rest, as keys sent while the ball moves are
  # not heard.
  until_settled tee
  turns 14 Left
  strike_to_rest played1
}

scenario_watching_the_best_round() {
  start_game "$game"
  keep_best
  # The replay's first two strokes, played: the first, then 10 left turns and
  # the same swing, onto the ramp.
  first_stroke
  turns 10 Left
  strike_to_rest played2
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
}

# --replay FILE plays the file from the start: its drop and first stroke rest
# where the ones played did.
scenario_a_replay_file_from_the_start() {
  start_game "$game"
  first_stroke
  close_game "$send_close"
  start_game "$game" --replay "$replay"
  xdotool windowfocus --sync "$window"
  until_like file0 tee || fail "--replay's drop does not rest at the tee"
  until_like file1 played1 || fail "--replay's first stroke does not rest where it did"
  close_game "$send_close"
}

run_scenarios "${@:5}"
echo "screenshots in $shots"
