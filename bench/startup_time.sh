#!/usr/bin/env bash
# Start-up time of two builds of the game under one Xvfb, run in turns: from
# the launch until the window is on the screen, and until the picture at the
# tee has settled (the first screenshot equal to the one before it, shots
# 0.1 s apart). Each game runs in its own folder, where club.bmp is.
#   bench/startup_time.sh GAME_A GAME_B [RUNS]
set -euo pipefail

# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "$0")/../scripts/lib/xvfb.sh"
run_in_own_xvfb "$@"

runs=${3:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }

# One start of the game: prints the seconds to the window and to the settled picture.
measure() {
  local game start window shown pid
  game=$(realpath "$1")
  start=$(now)
  (cd "$(dirname "$game")" && LP_NUM_THREADS=2 exec "$game") &
  pid=$!
  window=$(timeout 10 xdotool search --sync --pid "$pid" --name '^Quindle Golf$' | head -n 1)
  shown=$(now)
  import -window "$window" "$work/previous.png"
  while :; do
    sleep 0.1
    import -window "$window" "$work/shot.png"
    [ "$(compare -metric AE "$work/shot.png" "$work/previous.png" null: 2>&1 || true)" = 0 ] && break
    mv "$work/shot.png" "$work/previous.png"
  done
  awk -v a="$start" -v b="$shown" -v c="$(now)" 'BEGIN { printf "%.3f %.3f\n", b - a, c - a }'
  kill "$pid"
  wait "$pid" || true
}

for ((run = 0; run < runs; run++)); do
  measure "$1" >>"$work/a"
  measure "$2" >>"$work/b"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
for which in a b; do
  game=$1
  [ "$which" = b ] && game=$2
  printf '%s: window %.3f s, settled picture %.3f s (medians of %d)\n' "$game" \
    "$(cut -d' ' -f1 "$work/$which" | median)" "$(cut -d' ' -f2 "$work/$which" | median)" "$runs"
done
