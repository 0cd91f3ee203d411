#!/usr/bin/env bash
# End to end: the real program in a real X server.
#   window_test.sh GAME SEND_CLOSE [SCENARIO...]
# Without a display the game must refuse to start, with one line of reason.
# Under Xvfb a 400 x 400 window titled "Quindle Golf", with the game's icon,
# must appear at (100, 100) and keep running; a window manager's close
# request, Escape and SIGTERM must each end it with status 0, and so must a
# close sent while the ball rolls (once it rests), a close after a flood of
# pointer moves, a close after the window was made 32767 x 32767 at rest or
# while the ball rolls (with and without a window manager), and SIGTERMs sent
# while it ends. A resize while the ball rolls must reach the scene at once.
# Each scenario is a function of its own (tests/e2e/scenarios.sh); without
# names, every one runs.
set -euo pipefail
# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
# shellcheck source=tests/e2e/scenarios.sh
source "$(dirname "$0")/scenarios.sh"
run_in_own_xvfb "$@"

game=$(realpath "$1")
send_close=$(realpath "$2")
window_pictures=$(dirname "$send_close")/window_pictures
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LP_NUM_THREADS=2
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# poll TENTHS COMMAND...: runs the command every tenth of a second until it
# succeeds; false after TENTHS tries.
poll() {
  local tries=$1
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Waits up to 30 s for the game to end (a sanitizer build's leak check at
# the exit takes seconds on a loaded machine); sets status to its exit
# status, and waited to the tenths of a second it took.
wait_for_end() {
  waited=0
  for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
    waited=$((waited + 1))
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    fail "the game did not end within 30 s"
  fi
  status=0
  wait "$pid" || status=$?
}

# The game's window, once it is there: the search is by the game's pid, so
# that a window of a game that has just ended is never taken for it, and is
# tried again when a window that goes away meanwhile breaks it.
game_window() {
  window=$(xdotool search --pid "$pid" --name '^Quindle Golf$' 2>/dev/null | head -n 1) &&
    [ -n "$window" ]
}

# What a game without its window is doing, for the failure's message: still
# running (and in which call), or ended, with the end of what it said.
# A game that ended says why at the end of its output (a sanitizer's report
# is some tens of lines), after the sound library's lines about a missing
# card.
game_state() {
  if kill -0 "$pid" 2>/dev/null; then
    printf 'the game runs, waiting in %s; its last words: %s' \
      "$(cat "/proc/$pid/wchan" 2>/dev/null || echo "?")" \
      "$(tail -n 3 "$work/stderr" 2>/dev/null | tr '\n' ' ')"
  else
    printf 'the game ended; its last words:\n%s\n' \
      "$(grep -v '^ALSA lib ' "$work/stderr" 2>/dev/null | tail -n 60)"
  fi
}

# Starts the game as at a first run, with a state folder of its own; sets
# pid and window, and keeps the pid in the work folder so that a scenario
# that fails leaves no game behind.
start_game() {
  rm -rf "$work/state"
  (cd "$work" && XDG_STATE_HOME="$work/state" exec "$game" 2>>"$work/stderr") &
  pid=$!
  echo "$pid" >"$work/pid"
  poll 150 game_window || fail "no window named \"Quindle Golf\" appeared ($(game_state))"
}

# Returns once two pictures of the game's window a third of a second apart
# are the same: the picture has settled. Fails after 30 s (a roll of a
# sanitizer build on a loaded machine can take ten).
until_still() {
  import -window "$window" "$work/still-a.png"
  for _ in $(seq 90); do
    sleep 0.33
    import -window "$window" "$work/still-b.png"
    [ "$(compare -metric AE "$work/still-a.png" "$work/still-b.png" null: 2>&1 || true)" != 0 ] ||
      return 0
    mv "$work/still-b.png" "$work/still-a.png"
  done
  fail "the picture did not settle within 30 s"
}

# club_drawn PICTURE: the club's head, in greys that nothing else on the
# course has, in the rows between the text over the scene (whose letters'
# edges are grey too). It is drawn only while the ball rests.
club_drawn() {
  [ "$(convert "$1" -crop x260+0+90 -depth 8 txt:- |
    awk -F'[(),]' 'NR > 1 && $3 == $4 && $4 == $5 && $3 > 110 && $3 < 250 { n++ } END { print n + 0 }')" -gt 20 ]
}

# Returns once the ball rests: two pictures a third of a second apart are
# the same, with the club drawn. A loaded machine can hold a frame of the
# drop or the roll for longer than that, and a swing step sent then would be
# dropped with the rest of the input sent while the ball moves. Fails after
# 30 s.
until_at_rest() {
  import -window "$window" "$work/still-a.png"
  for _ in $(seq 90); do
    sleep 0.33
    import -window "$window" "$work/still-b.png"
    if [ "$(compare -metric AE "$work/still-a.png" "$work/still-b.png" null: 2>&1 || true)" = 0 ] &&
      club_drawn "$work/still-b.png"; then
      return 0
    fi
    mv "$work/still-b.png" "$work/still-a.png"
  done
  fail "the ball did not come to rest with the club drawn within 30 s"
}

# Whether the window's picture differs from the one in the file.
picture_differs_from() {
  import -window "$window" "$work/now.png"
  [ "$(compare -metric AE "$1" "$work/now.png" null: 2>&1 || true)" != 0 ]
}

# swing_step: one press-and-move of the club down.
swing_step() {
  xdotool mousemove --window "$window" 200 200 mousedown 1 \
    mousemove --window "$window" 200 250 mouseup 1
}

# swing_steps N: N swing steps down from a ball at rest; returns once the
# picture has changed after each, so that it has been heard.
swing_steps() {
  xdotool windowfocus "$window" 2>/dev/null || true
  for _ in $(seq "$1"); do
    import -window "$window" "$work/before-step.png"
    swing_step
    poll 50 picture_differs_from "$work/before-step.png" || fail "a swing step changed nothing"
  done
}

# Two swing steps down and the strike, from a ball at rest; returns once the
# picture has changed after each, so that the last has struck and the ball
# rolls (for about a second).
strike() {
  swing_steps 3
}

# Fails if an "OpenGL Error" box is up (SDL names it in UTF-8, which xdotool
# search does not read).
no_error_box() {
  if xwininfo -root -tree | grep -q '"OpenGL Error"'; then
    fail "an \"OpenGL Error\" box appeared: $(cat "$work/stderr")"
  fi
}

scenario_without_a_display() {
  local status=0
  env -u DISPLAY "$game" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -ne 0 ] || fail "the game ran without a display and ended with status 0"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "expected one line on stderr, got: $(cat "$work/err")"
  grep -q "no display found" "$work/err" || fail "unclear reason: $(cat "$work/err")"
  echo "status $status: $(cat "$work/err")"
}

scenario_closed_by_the_window_manager() {
  start_game
  local geometry icon
  geometry=$(xwininfo -id "$window")
  for expected in "Absolute upper-left X:  100" "Absolute upper-left Y:  100" \
                  "Width: 400" "Height: 400"; do
    grep -q "$expected" <<<"$geometry" || fail "expected \"$expected\" in: $geometry"
  done
  icon=$(xprop -id "$window" _NET_WM_ICON)
  grep -q "Icon (64 x 64)" <<<"$icon" || fail "the window has no 64 x 64 icon: ${icon:0:200}"
  # Running: it drops the ball, which comes to rest at the tee.
  until_at_rest
  kill -0 "$pid" 2>/dev/null || fail "the game ended on its own: $(cat "$work/stderr")"
  "$send_close" "$window"
  wait_for_end
  [ "$status" -eq 0 ] || fail "closing the window gave status $status: $(cat "$work/stderr")"
}

scenario_ended_by_sigterm() {
  # The window is there, so the signal is the game's to take.
  start_game
  kill -TERM "$pid"
  wait_for_end
  [ "$status" -eq 0 ] || fail "SIGTERM gave status $status: $(cat "$work/stderr")"
}

scenario_escape() {
  start_game
  xdotool windowfocus --sync "$window"
  # The key going down closes: the window may be gone before a key-up.
  xdotool keydown --window "$window" Escape
  wait_for_end
  [ "$status" -eq 0 ] || fail "Escape gave status $status: $(cat "$work/stderr")"
}

# A close sent while the ball rolls is carried out once it rests: the game
# still draws the roll after the close. The close is sent as soon as the
# scene shows the strike (its next picture, read frame by frame, between the
# text over it, which changes on its own), since a close sent with the
# strike would be taken first; the pictures that come after it must be more
# than a game that ended at the close could draw (the frame under way and
# the one that takes the close).
pictures_seen() {
  [ "$(wc -l <"$work/pictures")" -ge "$1" ]
}
scenario_one_close_while_the_ball_rolls() {
  local watcher closed_at after
  start_game
  until_at_rest
  swing_steps 2
  "$window_pictures" "$window" 0 90 400 260 >"$work/pictures" &
  watcher=$!
  poll 100 pictures_seen 1 || fail "the window's pictures could not be read"
  swing_step
  poll 100 pictures_seen 2 || fail "the strike changed nothing"
  "$send_close" "$window"
  closed_at=$(date +%s.%N)
  wait_for_end
  [ "$status" -eq 0 ] || fail "the close while the ball rolled gave status $status"
  wait "$watcher"
  after=$(awk -v at="$closed_at" '$1 > at { n++ } END { print n + 0 }' "$work/pictures")
  [ "$after" -ge 3 ] ||
    fail "$after pictures drawn after the close: the close ended the game before the ball rested"
  echo "$after pictures of the roll drawn after the close"
}

# pointer_at X Y: the pointer is at the game window's point X, Y.
pointer_at() {
  [ "$(xdotool getmouselocation --shell | sed -n 's/^[XY]=//p' | paste -sd ' ')" = \
    "$((100 + $1)) $((100 + $2))" ]
}

# A flood of pointer moves, then a close: the game, which reads its input
# at the pace of its frames, must be quick to end and keep its memory. The
# moves are the server's to give once the pointer is at the last of them;
# the close sent then comes after every one, and the game that has carried
# it out (its window gone) has read them all: its memory is read until then,
# the most of it kept, and the close's time taken to then (a sanitizer
# build's leak check at the process's end, seconds on a loaded machine,
# comes after).
scenario_a_flood_of_pointer_moves_then_a_close() {
  start_game
  until_at_rest
  local before after closed now tenths=0
  rss() { awk '/VmRSS/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true; }
  before=$(rss)
  awk -v w="$window" 'BEGIN {
    for (i = 0; i < 20000; i++)
      printf "mousemove --window %s %d %d\n", w, 20 + i % 360, 20 + (i * 7) % 360
  }' | xdotool -
  poll 300 pointer_at 219 333 || fail "the pointer did not reach the flood's last point"
  after=$(rss)
  "$send_close" "$window"
  closed=$(date +%s%N)
  while game_window && [ "$tenths" -le 300 ]; do
    now=$(rss)
    [ -z "$now" ] || [ "$now" -le "$after" ] || after=$now
    sleep 0.05
    tenths=$((($(date +%s%N) - closed) / 100000000))
  done
  wait_for_end
  [ "$status" -eq 0 ] || fail "the close after the flood gave status $status"
  [ "$tenths" -le 20 ] || fail "the close after the flood took $tenths tenths of a second"
  # AddressSanitizer holds freed memory back for a while, so its build's
  # resident memory says nothing about the game's.
  if [ -z "${ASAN_OPTIONS:-}" ]; then
    [ $((after - before)) -le 10240 ] || fail "resident memory grew from $before to $after kB"
  fi
  echo "$tenths tenths of a second from the close to the window's end; resident $before -> $after kB"
}

sized_400() {
  xwininfo -id "$window" | grep -q "Width: 400"
}

held_at_8192() {
  xwininfo -id "$window" | grep -q "Width: 8192"
}

# Makes the game's window 32767 x 32767, once the ball has settled at the
# tee or DELAY seconds into the roll of a strike; the window must be held at
# 8192 without an error and close with status 0. While the ball rolls the
# renderer can take the huge size at any frame, before the game hears of it.
huge_window() {
  local delay=$1
  start_game
  until_at_rest
  if [ -n "$delay" ]; then
    strike
    sleep "$delay"
  fi
  xdotool windowsize "$window" 32767 32767
  poll 100 held_at_8192 || fail "the window was not held at 8192: $(xwininfo -id "$window")"
  kill -0 "$pid" 2>/dev/null || fail "the game ended in the huge window: $(cat "$work/stderr")"
  no_error_box
  # At 8192 x 8192 a frame takes half a second: back to a small window, the
  # roll ends soon, and the close then comes with the ball at rest, however
  # loaded the machine.
  xdotool windowsize "$window" 400 400
  poll 100 sized_400 || fail "the window did not take the width 400"
  until_at_rest
  "$send_close" "$window"
  wait_for_end
  [ "$status" -eq 0 ] || fail "closing the huge window gave status $status"
}

sized_701() {
  xwininfo -id "$window" | grep -q "Width: 701"
}

# Resizes the game's window to 700 x 600 while the ball rolls: the frames
# from then on must be drawn at the new size, which a picture of the settled
# game shows against the one drawn after a resize at rest.
resize_while_rolling() {
  start_game
  until_at_rest
  strike
  xdotool windowsize "$window" 700 600
  until_at_rest
  import -window "$window" "$work/rolled.png"
  xdotool windowsize "$window" 701 600
  poll 50 sized_701 || fail "the window did not take the width 701"
  xdotool windowsize "$window" 700 600
  until_at_rest
  import -window "$window" "$work/fresh.png"
  # The scene between the text at the top and the hint at the bottom.
  local differing
  differing=$(compare -metric AE -crop 700x360+0+120 "$work/rolled.png" "$work/fresh.png" \
    null: 2>&1 || true)
  [ "$differing" = 0 ] ||
    fail "after a resize while the ball rolled, $differing pixels differ from the picture at that size"
  "$send_close" "$window"
  wait_for_end
  [ "$status" -eq 0 ] || fail "closing the resized window gave status $status"
}

# Without a window manager nothing holds a window to its maximum size, so
# the game puts it back itself; with one, the manager keeps to the maximum.
scenario_a_huge_window_at_rest_without_a_window_manager() {
  huge_window ""
}
scenario_a_huge_window_0_1_s_into_a_roll_without_a_window_manager() {
  huge_window 0.1
}
scenario_a_huge_window_0_3_s_into_a_roll_without_a_window_manager() {
  huge_window 0.3
}
scenario_a_huge_window_0_5_s_into_a_roll_without_a_window_manager() {
  huge_window 0.5
}
scenario_a_huge_window_0_7_s_into_a_roll_without_a_window_manager() {
  huge_window 0.7
}

scenario_a_resize_while_the_ball_rolls_without_a_window_manager() {
  resize_while_rolling
}

managing() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}

# with_a_window_manager COMMAND...: the command with openbox managing the
# windows.
with_a_window_manager() {
  openbox >/dev/null 2>&1 &
  local manager=$!
  # shellcheck disable=SC2064  # the manager of this scenario, now
  trap "kill $manager 2>/dev/null || true" EXIT
  poll 100 managing || fail "openbox did not start"
  "$@"
  kill "$manager"
  wait "$manager" 2>/dev/null || true
}

scenario_a_huge_window_at_rest_under_a_window_manager() {
  with_a_window_manager huge_window ""
}
scenario_a_huge_window_0_3_s_into_a_roll_under_a_window_manager() {
  with_a_window_manager huge_window 0.3
}
scenario_a_resize_while_the_ball_rolls_under_a_window_manager() {
  with_a_window_manager resize_while_rolling
}

# Without a window manager nothing can make the window cover the desktop:
# F11 and Alt+Enter leave it as it was, drawn at its size (the help that H
# then shows is seen whole), and the next run opens as this one was.
scenario_fullscreen_keys_without_a_window_manager() {
  start_game
  until_at_rest
  xdotool windowfocus "$window" 2>/dev/null || true
  import -window "$window" "$work/before-keys.png"
  xdotool key --window "$window" F11 alt+Return F11 h
  poll 50 picture_differs_from "$work/before-keys.png" || fail "H after the fullscreen keys changed nothing"
  until_still
  xwininfo -id "$window" | grep -q "Width: 400" || fail "the window changed: $(xwininfo -id "$window")"
  local lit
  lit=$(convert "$work/still-a.png" -format "%[fx:mean]" info:)
  awk -v lit="$lit" 'BEGIN { exit !(lit > 0.1) }' || fail "the picture is dark (mean $lit)"
  "$send_close" "$window"
  wait_for_end
  [ "$status" -eq 0 ] || fail "closing gave status $status"
  local kept
  kept=$(tr '\n' ' ' <"$work/state/quindle-golf/settings")
  grep -q "window-width=400 window-height=400 fullscreen=false" <<<"$kept" ||
    fail "the settings kept: $kept"
}

scenario_sigterms_while_the_game_ends() {
  for run in 1 2 3 4 5; do
    start_game
    "$send_close" "$window"
    for _ in $(seq 100); do
      kill -TERM "$pid" 2>/dev/null || break
    done
    wait_for_end
    [ "$status" -eq 0 ] || fail "run $run: a SIGTERM while the game ended gave status $status"
  done
}

# A scenario that failed leaves no game behind.
end_scenario() {
  if [ -f "$work/pid" ] && kill -KILL "$(cat "$work/pid")" 2>/dev/null; then
    timeout 5 tail --pid="$(cat "$work/pid")" -f /dev/null || true
  fi
  rm -f "$work/pid"
}

shift 2
run_scenarios "$@"
