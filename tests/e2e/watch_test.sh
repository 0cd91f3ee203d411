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
window_pictures=$(dirname "$send_close")/window_pictures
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
# until_like NAME REFERENCE [ROWS]: for up to 30 s, until the window's scene
# above the notice (or with ROWS=all, the whole window) rests showing what
# the reference shot shows; the shot NAME is then taken. A replay rests for
# a second before its next input, which screenshots, a second or more apart
# on a loaded machine, can miss: window_pictures reads the window frame by
# frame and keeps each picture that has stayed for a tenth of a second.
until_like() {
  local box stills=$shots/$1-stills watcher found="" checked=0 deadline=$((SECONDS + 30))
  local -a kept
  box=(0 "$scene_top" "$WIDTH" $((above_the_notice - scene_top)))
  [ "${3:-scene}" != all ] || box=(0 0 "$WIDTH" "$HEIGHT")
  rm -rf "$stills"
  mkdir -p "$stills"
  convert "$shots/$2.png" -crop "${box[2]}x${box[3]}+$((X + box[0]))+$((Y + box[1]))" +repage \
    "$stills/reference.ppm"
  "$window_pictures" "$window" "${box[@]}" 100 "$stills" >"$stills/list" &
  watcher=$!
  while [ -z "$found" ] && [ "$SECONDS" -lt "$deadline" ]; do
    mapfile -t kept < <(grep '\.ppm$' "$stills/list")
    for ((; checked < ${#kept[@]}; checked++)); do
      if [ "$(compare -metric AE "$stills/reference.ppm" "${kept[checked]}" null: 2>&1 || true)" = 0 ]; then
        found=${kept[checked]}
        break
      fi
    done
    [ -n "$found" ] || sleep 0.1
  done
  kill "$watcher" 2>/dev/null || true
  wait "$watcher" 2>/dev/null || true
  [ -n "$found" ] || return 1
  shot "$1"
  rm -rf "$stills"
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
  local aimed=0
  for _ in $(seq 50); do
    shot aiming
    aimed=$(scene_differing played2 aiming)
    [ "$aimed" -gt 0 ] && break
    sleep 0.2
  done
  [ "$aimed" -gt 0 ] || fail "the replay did not aim its third stroke"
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
