#!/usr/bin/env bash
# The end of the game after the player's Esc, for each of two builds in
# turns under one Xvfb (under openbox with "wm"): a stroke is played, Esc
# asks, and the second Esc quits. Prints, for each run, the milliseconds from
# the second Esc to the window gone and to the process gone, both read every
# 2 ms (a `tail --pid` reads once a second, which would read as a wait of up
# to a second). The sound goes to SDL's disk driver, as on a machine with a
# device.
#   bench/exit_time.sh GAME_A GAME_B [RUNS] [wm]
set -uo pipefail

# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "$0")/../scripts/lib/xvfb.sh"
run_in_own_xvfb "$@"

runs=${3:-5}
work=$(mktemp -d)
manager=""
trap 'rm -rf "$work"; [ -z "$manager" ] || kill "$manager" 2>/dev/null || true' EXIT
if [ "${4:-}" = wm ]; then
  openbox >/dev/null 2>&1 &
  manager=$!
  sleep 1
fi

ms_since() { echo $((($(date +%s%N) - $1) / 1000000)); }

measure() {
  local game pid window started gone=""
  game=$(realpath "$1")
  (cd "$(dirname "$game")" && XDG_STATE_HOME=$work/state SDL_AUDIODRIVER=disk \
    SDL_DISKAUDIOFILE=/dev/null LP_NUM_THREADS=2 exec "$game" 2>/dev/null) &
  pid=$!
  timeout 10 xdotool search --sync --pid "$pid" --name '^Quindle Golf$' >/dev/null
  sleep 2  # the ball settles at the tee
  window=$(xdotool search --pid "$pid" --name '^Quindle Golf$' | head -n 1)
  xdotool windowfocus "$window" 2>/dev/null || true
  for key in s s s; do
    xdotool key --window "$window" "$key" 2>/dev/null || true
    sleep 0.1
  done
  sleep 4  # the stroke rolls to rest
  xdotool key --window "$window" Escape 2>/dev/null || true
  sleep 0.3
  started=$(date +%s%N)
  xdotool keydown --window "$window" Escape 2>/dev/null || true
  local tries=5000
  while kill -0 "$pid" 2>/dev/null && [ $((tries -= 1)) -gt 0 ]; do
    if [ -z "$gone" ] && ! xwininfo -id "$window" >/dev/null 2>&1; then
      gone=$(ms_since "$started")
    fi
    sleep 0.002
  done
  local ended
  ended=$(ms_since "$started")
  if kill -KILL "$pid" 2>/dev/null; then ended="more than $ended (killed)"; fi
  wait "$pid" || true
  echo "$1: window gone ${gone:-$ended} ms, process gone $ended ms"
}

for _ in $(seq "$runs"); do
  measure "$1"
  measure "$2"
done
