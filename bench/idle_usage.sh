#!/usr/bin/env bash
# The whole game idling at the tee under Xvfb: processor use as a share of one
# core over a measured stretch, and resident memory at its end.
#   bench/idle_usage.sh GAME [SECONDS]
# GAME is the built quindle-golf; it runs in its own folder, where club.bmp is.
# LP_NUM_THREADS, when set, overrides the software renderer's threads that
# the game chooses itself.
set -euo pipefail

# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "$0")/../scripts/lib/xvfb.sh"
run_in_own_xvfb "$@"

game=$(realpath "$1")
seconds=${2:-10}
cd "$(dirname "$game")"
"$game" &
pid=$!
trap 'kill "$pid" 2>/dev/null && wait "$pid" || true' EXIT

# Let the window open and the ball settle at the tee.
sleep 3

ticks() {  # utime + stime of the whole process, in clock ticks
  awk '{ print $14 + $15 }' "/proc/$pid/stat"
}
before=$(ticks)
start=$(date +%s.%N)
sleep "$seconds"
after=$(ticks)
end=$(date +%s.%N)
rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status")
hz=$(getconf CLK_TCK)

awk -v t=$((after - before)) -v hz="$hz" -v s="$start" -v e="$end" -v rss="$rss" 'BEGIN {
  printf "processor use: %.1f %% of one core over %.1f s\n", 100 * t / hz / (e - s), e - s
  printf "resident memory: %.1f MiB\n", rss / 1024
}'
