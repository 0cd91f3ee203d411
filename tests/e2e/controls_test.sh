#!/usr/bin/env bash
# The real program under Xvfb, played with the keys only: the golden round's
# strokes with the arrows, W and S, up to the win, whose result shows over
# the scene behind the box; Esc once asks and twice quits; a termination
# signal at a second win's box ends the game with its files kept. N and B
# change the hole, N asking first once a stroke is played. Then, under
# a window manager, F11 and Alt+Enter take the window to fullscreen and back
# (a maximised one back to maximised), and the next run opens as the last one
# ended; on a desktop at 150 % the
# window and its text are half as many pixels again.
#   tests/e2e/controls_test.sh GAME SEND_CLOSE [SHOTS_DIR [SCENARIO...]]
set -euo pipefail

# shellcheck source=tests/e2e/screen.sh
source "$(dirname "$(realpath "$0")")/screen.sh"
# shellcheck source=tests/e2e/scenarios.sh
source "$(dirname "$(realpath "$0")")/scenarios.sh"
screen_test 3 "$@"
game=$(realpath "$1")
send_close=$(realpath "$2")

# keys KEY COUNT: COUNT presses and releases of the key, each a frame apart
# at least.
keys() {
  for _ in $(seq "$2"); do
    xdotool key --window "$window" "$1"
    sleep 0.05
  done
}
# stroke TURNS RAISES: arrow releases (left, or right for a negative count),
# W releases up, S releases down to the bottom and the strike; returns when
# the ball rests again.
stroke() {
  local turns=$1 raises=$2 key=Left
  if [ "$turns" -lt 0 ]; then
    key=Right
    turns=$((-turns))
  fi
  keys "$key" "$turns"
  keys w "$raises"
  count_before_strike
  keys s "$(strike_steps "$raises")"
  rest_after_stroke "$3"
}
# win_box: the id of the "Winner" box, once it is up.
win_box() {
  local box=""
  for _ in $(seq 50); do
    box=$(xwininfo -root -tree | awk '/"Winner"/ { print $1; exit }')
    [ -n "$box" ] && break
    sleep 0.2
  done
  echo "$box"
}
# golden_round: a new game's golden round with the keys, up to its win box,
# whose id it sets in box.
golden_round() {
  start_game "$game"
  xdotool windowfocus --sync "$window"
  until_club tee present || fail "no club at the tee"
  stroke 14 0 "onto the hazard"
  stroke 10 0 "onto the ramp"
  stroke 11 11 "to the top of the ramp"
  stroke -1 0 "onto the mound"
  keys s 3
  box=$(win_box)
  [ -n "$box" ] || fail "the keys' round did not hole in five"
}
# net_state: the window manager's _NET_WM_STATE of the game's window.
net_state() {
  xprop -id "$window" _NET_WM_STATE
}
# fullscreen_is yes|no: the window manager says so and the window has the size.
fullscreen_is() {
  if [ "$1" = yes ]; then
    until_size 1024x768
    net_state | grep -q _NET_WM_STATE_FULLSCREEN || fail "not fullscreen: $(net_state)"
  else
    until_size 400x400
    ! net_state | grep -q _NET_WM_STATE_FULLSCREEN || fail "still fullscreen: $(net_state)"
  fi
}

# A round with the keys only, then Esc asks once a stroke is played, and
# quits at the second.
scenario_a_round_with_the_keys_and_esc_twice() {
  golden_round
  sleep 0.5
  shot keys_win
  # shellcheck disable=SC2016
  [ "$(rows_like keys_win 110 '$3 > 230 && $4 > 230 && $5 > 230')" -gt 150 ] ||
    fail "no result over the scene, at the bottom, off the ball on the cup"
  xdotool key --window "$box" Return
  until_club new_round present || fail "no club at the tee after the win"

  count_before_strike
  keys s 3
  rest_after_stroke "the stroke before Esc"
  xdotool key --window "$window" Escape
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "one Esc with a stroke played quit"
  # The press alone: the game closes its window at the press, and a release
  # sent after it could find no window. A sanitizer build checks for leaks
  # as it ends: seconds on a loaded machine (up to 10 measured at a load of
  # 110), as for close_game.
  xdotool keydown --window "$window" Escape
  timeout 30 tail --pid="$pid" -f /dev/null || fail "the second Esc did not quit within 30 s"
  # The server keeps its keys' state for the next game: a key left down
  # would repeat into it.
  xdotool keyup Escape
  status=0
  wait "$pid" || status=$?
  trap - EXIT
  [ "$status" -eq 0 ] || fail "exit status $status"
}

# A termination signal while the win box is up ends the game, the files kept.
scenario_a_termination_signal_at_the_win_box() {
  golden_round
  kill -TERM "$pid"
  # The leak check at the end, as for close_game.
  timeout 30 tail --pid="$pid" -f /dev/null || fail "the game still runs 30 s after SIGTERM at the win box"
  status=0
  wait "$pid" || status=$?
  trap - EXIT
  [ "$status" -eq 0 ] || fail "exit status $status after SIGTERM at the win box"
  [ -z "$(xwininfo -root -tree | awk '/"Winner"/')" ] || fail "the win box stays up"
  for file in best best-round.replay last-round.replay settings; do
    [ -s "$shots/state/quindle-golf/$file" ] || fail "$file is not kept"
  done
}

# whites SHOT: the white pixels of the window: the text's letters, the ball.
whites() {
  # shellcheck disable=SC2016
  pixels_like "$1" "$WIDTH" "$HEIGHT" '$3 > 230 && $4 > 230 && $5 > 230'
}
# until_words_gone SHOT NEXT WHAT SINCE: takes NEXT until the window changes
# on its own from SHOT, and fails unless words of SHOT have gone then (fifty
# white pixels fewer, a short name's), or after 100 shots. The words are up
# for ten seconds from SINCE (whole seconds since the epoch, read before what
# put them up): a SHOT taken eleven or more later, on a loaded machine, can
# show them gone already, and is then NEXT too.
until_words_gone() {
  # shellcheck disable=SC2016
  if [ $(($(stat -c %Y "$shots/$1.png") - $4)) -ge 11 ] &&
    [ "$(rows_like "$1" $((HEIGHT - scene_bottom)) '$3 > 230 && $4 > 230 && $5 > 230')" -eq 0 ]; then
    cp "$shots/$1.png" "$shots/$2.png"
    return 0
  fi
  for _ in $(seq 100); do
    shot "$2"
    [ "$(differing "$1" "$2")" != 0 ] && break
    sleep 0.2
  done
  [ "$(whites "$2")" -lt $(($(whites "$1") - 50)) ] || fail "$3: did not go"
}
# until_other_hole REFERENCE SHOT WHAT: takes the shot until most of its scene
# differs from the reference's, another hole's; fails after 10 s.
until_other_hole() {
  local count
  for _ in $(seq 50); do
    shot "$2"
    count=$(scene_differing "$1" "$2")
    [ "$count" -gt 50000 ] && return 0
    sleep 0.2
  done
  fail "$3: only $count pixels of $2 differ from $1"
}

# N and B at rest go to the next and the previous hole at once, its name
# on screen for its first seconds; once a stroke is played N asks first, and
# a second N goes.
scenario_n_and_b_change_the_hole() {
  local since
  since=$(date +%s)
  start_game "$game"
  xdotool windowfocus --sync "$window"
  until_club first present || fail "no club at the tee"
  until_words_gone first first-quiet "the run's hint and the first hole's name" "$since"
  since=$(date +%s)
  xdotool key --window "$window" n
  until_other_hole first-quiet second "N at rest"
  until_club second present || fail "no club at the second hole's tee"
  until_words_gone second second-quiet "the second hole's name" "$since"
  since=$(date +%s)
  xdotool key --window "$window" b
  until_same first-quiet back "B at rest, back to the first hole"
  until_club back present || fail "no club at the first hole's tee again"
  until_words_gone back back-quiet "the first hole's name, shown again" "$since"

  count_before_strike
  keys s 3
  rest_after_stroke "the stroke before N" played
  until_settled played
  xdotool key --window "$window" n
  # The question, over the first hole still; nothing else changes on its own.
  local asked=0
  for _ in $(seq 50); do
    shot asked
    asked=$(differing played asked)
    [ "$asked" != 0 ] && break
    sleep 0.1
  done
  [ "$asked" != 0 ] || fail "one N with a stroke played said nothing"
  # The second N at once: the question is up for three seconds, and the
  # comparison below takes one or more on a loaded machine.
  xdotool key --window "$window" n
  [ "$(scene_differing played asked)" -lt 20000 ] ||
    fail "one N with a stroke played changed the hole"
  until_same second-quiet again "the second N, to the second hole"
  close_game "$send_close"
}

# managing: a window manager runs.
managing() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}

# Fullscreen and back under a window manager, and the next run opens as the
# last one ended.
scenario_fullscreen_and_back_kept_for_the_next_run() {
  openbox >/dev/null 2>&1 &
  manager=$!
  trap 'kill "$manager" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do
    managing && break
    sleep 0.1
  done
  managing || fail "openbox did not start"
  start_game "$game"
  xdotool windowactivate --sync "$window"
  until_club tee present || fail "no club at the tee"
  fullscreen_is no
  xdotool key --window "$window" F11
  fullscreen_is yes
  # The picture follows: the ball at the centre of the larger view.
  for _ in $(seq 50); do
    shot fullscreen
    near "$(colour fullscreen 512 384)" 255,255,255 && break
    sleep 0.1
  done
  expect fullscreen 512 384 255,255,255 "the ball at the centre of the fullscreen view"
  xdotool key --window "$window" F11
  fullscreen_is no
  # Maximised (a double click on openbox's title bar), to fullscreen and back:
  # maximised again, and back to its own size when the player says so.
  # toggle_maximised WIDTHxHEIGHT: the double click, again until the window
  # has the size. The server stamps a click when it takes it, and on a loaded
  # machine two clicks sent 80 ms apart can be stamped further apart than a
  # double click's time: two single clicks, which change nothing.
  toggle_maximised() {
    local top
    for _ in 1 2 3 4 5; do
      geometry
      top=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ { print $4 }')
      xdotool mousemove $((X + 150)) $((top - 8)) click --repeat 2 --delay 80 1
      for _ in $(seq 50); do
        geometry
        [ "${WIDTH}x$HEIGHT" = "$1" ] && return 0
        sleep 0.1
      done
    done
    fail "five double clicks on the title bar did not make the window $1: it is ${WIDTH}x$HEIGHT"
  }
  toggle_maximised 1024x749
  xdotool key --window "$window" F11
  fullscreen_is yes
  xdotool key --window "$window" F11
  until_size 1024x749
  net_state | grep -q _NET_WM_STATE_MAXIMIZED_HORZ || fail "not maximised again: $(net_state)"
  toggle_maximised 400x400
  fullscreen_is no
  xdotool key --window "$window" alt+Return
  fullscreen_is yes

  close_game "$send_close"
  keep_state=1 start_game "$game"
  fullscreen_is yes
  xdotool windowactivate --sync "$window"
  # Keys go unheard while the new ball drops, which a loaded sanitizer build
  # can stretch past several seconds: Alt+Enter until it is heard, each press
  # given up to 3 s to take the window out of fullscreen.
  for _ in $(seq 10); do
    xdotool key --window "$window" alt+Return
    for _ in $(seq 30); do
      net_state | grep -q _NET_WM_STATE_FULLSCREEN || break 2
      sleep 0.1
    done
  done
  fullscreen_is no
  close_game "$send_close"
  grep -qx "window-width=400" "$shots/state/quindle-golf/settings" ||
    fail "the window's size is not kept: $(cat "$shots/state/quindle-golf/settings")"
  kill "$manager"
  wait "$manager" 2>/dev/null || true
  trap - EXIT
}

# A desktop at 150 %: 400 x 400 of its units, the text as large and sharper.
scenario_a_desktop_at_150_percent() {
  # The white pixels at the tee at 100 %: the text's letters, the ball, the flag's pole.
  start_game "$game"
  until_club tee present || fail "no club at the tee"
  # shellcheck disable=SC2016
  whites_at_100=$(pixels_like tee "$WIDTH" "$HEIGHT" '$3 > 230 && $4 > 230 && $5 > 230')
  close_game "$send_close"
  xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	144"
  start_game "$game"
  # (The test's screen, 1024 x 768, has room for 150 % but not for 200 %.)
  [ "${WIDTH}x$HEIGHT" = 600x600 ] || fail "window is ${WIDTH}x$HEIGHT at 150 %"
  until_club tee150 present || fail "no club at the tee at 150 %"
  # The letters grow in both directions, as the scene does: letters of the size
  # they had at 100 % would leave well under 1.8 times as many white pixels (the
  # scene's alone grow by 2.25), wherever the text is placed.
  # shellcheck disable=SC2016
  whites=$(pixels_like tee150 "$WIDTH" "$HEIGHT" '$3 > 230 && $4 > 230 && $5 > 230')
  [ "$((whites * 10))" -gt "$((whites_at_100 * 18))" ] ||
    fail "the text did not grow: $whites white pixels at 150 %, $whites_at_100 at 100 %"
  close_game "$send_close"
  grep -qx "window-width=400" "$shots/state/quindle-golf/settings" ||
    fail "the window's size is not kept in the desktop's units: $(cat "$shots/state/quindle-golf/settings")"
  xprop -root -remove RESOURCE_MANAGER
}

run_scenarios "${@:4}"
echo "screenshots in $shots"
