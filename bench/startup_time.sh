#!/usr/bin/env bash
# Start-up time of two builds of the game under one Xvfb, run in turns, each
# in its own folder (where club.bmp is) with a state folder of its own, timed
# from the game's own presents (bench/swap_count.cpp, preloaded): from the
# exec to the first frame presented, and to the settled picture at the tee
# (the last frame presented before the game has drawn nothing for a second,
# once the ball has dropped and the club stands by it). The game's own
# renderer settings are left as they are.
#   bench/startup_time.sh GAME_A GAME_B [RUNS]   (the bench build's counter:
#                                                 SWAP_COUNTER, or bench/ beside GAME_A)
set -euo pipefail

# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "$0")/../scripts/lib/xvfb.sh"
run_in_own_xvfb "$@"
# shellcheck source=bench/lib/turns.sh
source "$(dirname "$0")/lib/turns.sh"
# shellcheck source=bench/lib/timed_start.sh
source "$(dirname "$0")/lib/timed_start.sh"

runs=${3:-10}
counter=$(frame_counter "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# presents: frames presented so far.
presents() {
  if [ -f "$work/times" ]; then wc -l <"$work/times"; else echo 0; fi
}

# One start of the game: prints the milliseconds to the first frame and to
# the settled picture.
measure() {
  local game quiet=0 count last=0
  game=$(realpath "$1")
  rm -f "$work/times"
  cd "$(dirname "$game")"
  XDG_STATE_HOME=$work/state-$RANDOM timed_start "$counter" "$work/times" "$work/start" "$game"
  cd - >/dev/null
  # Settled: a second without a present, within ten seconds of the start
  # (the help hint goes after ten, which is a frame too).
  for _ in $(seq 100); do
    sleep 0.1
    count=$(presents)
    if [ "$count" -gt 0 ] && [ "$count" -eq "$last" ]; then
      quiet=$((quiet + 1))
      [ "$quiet" -ge 10 ] && break
    else
      quiet=0
    fi
    last=$count
  done
  kill "$pid"
  wait "$pid" || true
  [ "$quiet" -ge 10 ] || { echo "FAIL: $game did not settle within 10 s" >&2; exit 1; }
  awk -v start="$(cat "$work/start")" 'NR == 1 { first = $1 } { last = $1 }
    END { printf "%.1f %.1f\n", (first - start) / 1e6, (last - start) / 1e6 }' "$work/times"
}

for ((run = 0; run < runs; run++)); do
  measure "$1" >>"$work/a"
  measure "$2" >>"$work/b"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
for which in a b; do
  game=$1
  [ "$which" = b ] && game=$2
  printf '%s: first frame %.1f ms, settled picture %.1f ms (medians of %d)\n' "$game" \
    "$(cut -d' ' -f1 "$work/$which" | median)" "$(cut -d' ' -f2 "$work/$which" | median)" "$runs"
done
