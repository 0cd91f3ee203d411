#!/usr/bin/env bash
# End to end: the real program in a real X server.
#   window_test.sh GAME SEND_CLOSE
# Without a display the game must refuse to start, with one line of reason.
# Under Xvfb a 400 x 400 window titled "Quindle Golf", with the game's icon,
# must appear at (100, 100) and keep running; a window manager's close request, and SIGTERM,
# must each end it with status 0.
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

# Waits up to five seconds for the game to end; sets status to its exit status.
wait_for_end() {
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    fail "the game did not end within five seconds"
  fi
  status=0
  wait "$pid" || status=$?
}

# Starts the game; sets pid and window.
start_game() {
  (cd "$work" && exec "$game" 2>>"$work/stderr") &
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
# The game drops every event while the ball moves, a close request among
# them, so ask again as a player would until it is taken.
for _ in $(seq 20); do
  kill -0 "$pid" 2>/dev/null || break
  "$send_close" "$window" 2>/dev/null || true
  sleep 0.5
done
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
