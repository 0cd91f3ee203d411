#!/usr/bin/env bash
# The second start of scripts/play.sh in two checkouts, whose games are
# built already, run in turns under one Xvfb: the seconds from the launch of
# play.sh until the game's window exists (polled every 10 ms), then the
# median of each.
#   bench/play_second_start.sh CHECKOUT_A CHECKOUT_B [RUNS]
set -euo pipefail

# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "$0")/../scripts/lib/xvfb.sh"
run_in_own_xvfb "$@"

runs=${3:-10}
now() { date +%s.%N; }

# One start: prints the seconds to the window.
measure() {
  local start pid
  start=$(now)
  bash "$1/scripts/play.sh" >/dev/null 2>&1 &
  pid=$!
  until xdotool search --pid "$pid" --name '^Quindle Golf$' >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || { echo "play.sh in $1 ended without a window" >&2; exit 1; }
    sleep 0.01
  done
  awk -v a="$start" -v b="$(now)" 'BEGIN { printf "%.3f\n", b - a }'
  kill "$pid"
  wait "$pid" || true
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

a=$(realpath "$1")
b=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for _ in $(seq "$runs"); do
  measure "$a" >>"$work/a"
  measure "$b" >>"$work/b"
done
for side in a b; do
  echo "$side ${!side}: median $(median <"$work/$side") s of $runs ($(sort -n "$work/$side" | tr '\n' ' '))"
done
