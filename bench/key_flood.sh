#!/usr/bin/env bash
# A burst of key or mouse button events at the real game under its own Xvfb,
# then a window manager's close request: prints how long xdotool took to send
# the burst and how long the game then took to end (given up after LIMIT
# seconds, default 120, when it is killed). The game is stopped (SIGSTOP)
# while the burst is sent, so that all of it waits on the game's X connection
# at once, as when events come faster than it reads them; it goes on with
# the close request. The keys and the button are ones the game ignores ("a",
# the right button), so that only the events' delivery is measured.
#   bench/key_flood.sh GAME SEND_CLOSE key|button COUNT [LIMIT]
set -euo pipefail

# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "$0")/../scripts/lib/xvfb.sh"
# shellcheck source=bench/lib/flood.sh
source "$(dirname "$0")/lib/flood.sh"
run_in_own_xvfb "$@"

game=$(realpath "$1")
send_close=$(realpath "$2")
kind=$3
count=$4
limit=${5:-120}

flood_game "$game"
xdotool windowfocus "$window"
xdotool mousemove --window "$window" 200 200
sleep 2  # the ball settles at the tee

now() { date +%s.%N; }
since() { awk -v a="$(now)" -v b="$1" 'BEGIN { printf "%.2f", a - b }'; }

kill -STOP "$pid"
started=$(now)
case $kind in
  # Each tap is a press and a release: COUNT events.
  key) printf 'a %.0s' $(seq $((count / 2))) | xargs xdotool key --delay 0 ;;
  button) xdotool click --repeat $((count / 2)) --delay 0 3 ;;
  *) echo "usage: $0 GAME SEND_CLOSE key|button COUNT [LIMIT]" >&2; exit 2 ;;
esac
sent=$(since "$started")

"$send_close" "$window"
closed=$(now)
kill -CONT "$pid"
delay=$(time_exit "$closed" "$limit")
echo "$kind events: $count, sent in $sent s; close request to exit: $delay s"
