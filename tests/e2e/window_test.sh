#!/usr/bin/env bash
# End to end: the real program in a real X server.
#   window_test.sh GAME SEND_CLOSE
# Without a display the game must refuse to start, with one line of reason.
# Under Xvfb a 400 x 400 window titled "Quindle Golf", with the game's icon,
# must appear at (100, 100) and keep running; a window manager's close
# request, Escape and SIGTERM must each end it with status 0, and so must a
# close sent while the ball rolls (once it rests), a close after a flood of
# pointer moves, a close after the window was made 32767 x 32767 at rest or
# while the ball rolls (with and without a window manager), and SIGTERMs sent
# while it ends. A resize while the ball rolls must reach the scene at once.
set -euo pipefail
# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"

game=$(realpath "$1")
send_close=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LP_NUM_THREADS=2
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Waits up to five seconds for the game to end; sets status to its exit
# status, and waited to the tenths of a second it took.
wait_for_end() {
  waited=0
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
    waited=$((waited + 1))
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    fail "the game did not end within five seconds"
  fi
  status=0
  wait "$pid" || status=$?
}

# Starts the game as at a first run, with a state folder of its own; sets
# pid and window.
start_game() {
  rm -rf "$work/state"
  (cd "$work" && XDG_STATE_HOME="$work/state" exec "$game" 2>>"$work/stderr") &
  pid=$!
  window=$(timeout 15 xdotool search --sync --name '^Quindle Golf$' | head -n 1) ||
    fail "no window named \"Quindle Golf\" appeared"
}

if ! in_own_xvfb; then
  echo "== without a display"
  status=0
  env -u DISPLAY "$game" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -ne 0 ] || fail "the game ran without a display and ended with status 0"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "expected one line on stderr, got: $(cat "$work/err")"
  grep -q "no display found" "$work/err" || fail "unclear reason: $(cat "$work/err")"
  echo "status $status: $(cat "$work/err")"

  rm -rf "$work"
  run_in_own_xvfb "$@"
fi

echo "== the window, closed by the window manager's close request"
start_game
geometry=$(xwininfo -id "$window")
for expected in "Absolute upper-left X:  100" "Absolute upper-left Y:  100" \
                "Width: 400" "Height: 400"; do
  grep -q "$expected" <<<"$geometry" || fail "expected \"$expected\" in: $geometry"
done
icon=$(xprop -id "$window" _NET_WM_ICON)
grep -q "Icon (64 x 64)" <<<"$icon" || fail "the window has no 64 x 64 icon: ${icon:0:200}"
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the game ended on its own: $(cat "$work/stderr")"
"$send_close" "$window"
wait_for_end
[ "$status" -eq 0 ] || fail "closing the window gave status $status: $(cat "$work/stderr")"
echo "closed with status 0"

echo "== the window, ended by SIGTERM"
start_game
sleep 0.5
kill -TERM "$pid"
wait_for_end
[ "$status" -eq 0 ] || fail "SIGTERM gave status $status: $(cat "$work/stderr")"
echo "ended with status 0"

echo "== Escape"
start_game
sleep 1
xdotool windowfocus --sync "$window"
# The key going down closes: the window may be gone before a key-up.
xdotool keydown --window "$window" Escape
wait_for_end
[ "$status" -eq 0 ] || fail "Escape gave status $status: $(cat "$work/stderr")"
echo "ended with status 0"

echo "== one close sent while the ball rolls"
start_game
sleep 1
for to in 250 250 250; do  # two swing steps down and the strike
  xdotool mousemove --window "$window" 200 200 mousedown 1 \
    mousemove --window "$window" 200 "$to" mouseup 1
  sleep 0.2
done
"$send_close" "$window"
sleep 0.2
kill -0 "$pid" 2>/dev/null || fail "the game ended while the ball rolled"
wait_for_end
[ "$status" -eq 0 ] || fail "the close while the ball rolled gave status $status"
echo "ended with status 0 once the ball rested"

echo "== a flood of pointer moves, then a close"
start_game
sleep 1
rss() { awk '/VmRSS/ { print $2 }' "/proc/$pid/status"; }
before=$(rss)
awk -v w="$window" 'BEGIN {
  for (i = 0; i < 20000; i++)
    printf "mousemove --window %s %d %d\n", w, 20 + i % 360, 20 + (i * 7) % 360
}' | xdotool -
after=$(rss)
"$send_close" "$window"
wait_for_end
[ "$status" -eq 0 ] || fail "the close after the flood gave status $status"
[ "$waited" -le 20 ] || fail "the close after the flood took $waited tenths of a second"
# AddressSanitizer holds freed memory back for a while, so its build's
# resident memory says nothing about the game's.
if [ -z "${ASAN_OPTIONS:-}" ]; then
  [ $((after - before)) -le 10240 ] || fail "resident memory grew from $before to $after kB"
fi
echo "ended with status 0, $waited tenths of a second after the close;" \
  "resident $before -> $after kB"

# Returns once two pictures of the game's window a third of a second apart
# are the same: the ball has settled. Fails after ten seconds.
until_still() {
  import -window "$window" "$work/still-a.png"
  for _ in $(seq 30); do
    sleep 0.33
    import -window "$window" "$work/still-b.png"
    [ "$(compare -metric AE "$work/still-a.png" "$work/still-b.png" null: 2>&1 || true)" != 0 ] ||
      return 0
    mv "$work/still-b.png" "$work/still-a.png"
  done
  fail "the picture did not settle within ten seconds"
}

# Two swing steps down and the strike: the ball rolls for about a second.
strike() {
  xdotool windowfocus "$window" 2>/dev/null || true
  for to in 250 250 250; do
    xdotool mousemove --window "$window" 200 200 mousedown 1 \
      mousemove --window "$window" 200 "$to" mouseup 1
    sleep 0.2
  done
}

# Fails if an "OpenGL Error" box is up (SDL names it in UTF-8, which xdotool
# search does not read).
no_error_box() {
  if xwininfo -root -tree | grep -q '"OpenGL Error"'; then
    fail "an \"OpenGL Error\" box appeared: $(cat "$work/stderr")"
  fi
}

# Makes the game's window 32767 x 32767, once the ball has settled at the
# tee or DELAY seconds after a strike, while the ball rolls; the window must
# be held at 8192 without an error and close with status 0. While the ball
# rolls the renderer can take the huge size at any frame, before the game
# hears of it.
huge_window() {
  local delay=$1
  start_game
  until_still
  if [ -n "$delay" ]; then
    strike
    sleep "$delay"
  fi
  xdotool windowsize "$window" 32767 32767
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "the game ended in the huge window: $(cat "$work/stderr")"
  no_error_box
  xwininfo -id "$window" | grep -q "Width: 8192" ||
    fail "the window was not held at 8192: $(xwininfo -id "$window")"
  # At 8192 x 8192 a frame takes half a second: back to a small window, the
  # roll ends soon, and the close is carried out once it has.
  xdotool windowsize "$window" 400 400
  "$send_close" "$window"
  wait_for_end
  [ "$status" -eq 0 ] || fail "closing the huge window gave status $status"
}

# Resizes the game's window to 700 x 600 while the ball rolls: the frames
# from then on must be drawn at the new size, which a picture of the settled
# game shows against the one drawn after a resize at rest.
resize_while_rolling() {
  start_game
  until_still
  strike
  xdotool windowsize "$window" 700 600
  until_still
  import -window "$window" "$work/rolled.png"
  xdotool windowsize "$window" 701 600
  sleep 0.3
  xdotool windowsize "$window" 700 600
  until_still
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
echo "== a 32767 x 32767 window, without a window manager"
huge_window ""
for delay in 0.1 0.3 0.5 0.7; do
  huge_window "$delay"
done
echo "put back to 8192 at rest and 0.1 to 0.7 s into a roll, closed with status 0"

echo "== a resize while the ball rolls, without a window manager"
resize_while_rolling
echo "drawn at the new size"

echo "== under a window manager: a 32767 x 32767 window, and a resize while the ball rolls"
openbox >/dev/null 2>&1 &
manager=$!
sleep 1
huge_window ""
huge_window 0.3
resize_while_rolling
kill "$manager"
wait "$manager" 2>/dev/null || true
echo "capped at 8192, drawn at the new size, closed with status 0"

echo "== SIGTERMs while the game ends"
for run in 1 2 3 4 5; do
  start_game
  sleep 0.3
  "$send_close" "$window"
  for _ in $(seq 100); do
    kill -TERM "$pid" 2>/dev/null || break
  done
  wait_for_end
  [ "$status" -eq 0 ] || fail "run $run: a SIGTERM while the game ended gave status $status"
done
echo "five runs ended with status 0"
