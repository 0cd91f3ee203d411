#!/usr/bin/env bash
# From exec to the first frame presented, for programs run in turns under
# one Xvfb: the floor (the bench build's empty_window) and builds of the
# game, each started in its own folder. The present is the one that
# swap_count (preloaded) writes down; the exec is the launch's own reading of
# the same clock, just before it. With Mesa's shader cache warm (one folder
# kept across the runs, filled by a first run not counted) and cold (a new,
# empty folder at every run). Prints each program's median, lowest and
# highest in milliseconds.
#   bench/first_frame.sh BENCH_PROGRAMS GAME... [-- RUNS]   (BENCH_PROGRAMS: build/bench/bench)
set -euo pipefail

# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "$0")/../scripts/lib/xvfb.sh"
run_in_own_xvfb "$@"
# shellcheck source=bench/lib/timed_start.sh
source "$(dirname "$0")/lib/timed_start.sh"

bench=$(realpath "$1")
shift
programs=("$bench/empty_window")
runs=10
while [ $# -gt 0 ]; do
  if [ "$1" = -- ]; then runs=$2; break; fi
  programs+=("$(realpath "$1")")
  shift
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One start: prints the milliseconds from the exec to the first present.
first_frame() {
  local program=$1 cache=$2 times=$work/times pid
  rm -f "$times"
  cd "$work"
  MESA_SHADER_CACHE_DIR=$cache XDG_STATE_HOME=$work/state \
    timed_start "$bench/libswap_count.so" "$times" "$work/start" "$program"
  cd - >/dev/null
  for _ in $(seq 1000); do
    [ -s "$times" ] && break
    sleep 0.01
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -s "$times" ] || { echo "FAIL: $program presented nothing within 10 s" >&2; exit 1; }
  awk -v start="$(cat "$work/start")" 'NR == 1 { printf "%.1f\n", ($1 - start) / 1e6 }' "$times"
}

for temperature in warm cold; do
  for program in "${programs[@]}"; do
    first_frame "$program" "$work/cache-$temperature" >/dev/null
  done
  for _ in $(seq "$runs"); do
    for i in "${!programs[@]}"; do
      cache=$work/cache-$temperature
      [ "$temperature" = cold ] && cache=$work/cold-$RANDOM$RANDOM
      first_frame "${programs[i]}" "$cache" >>"$work/ms-$temperature-$i"
    done
  done
  for i in "${!programs[@]}"; do
    sort -n "$work/ms-$temperature-$i" | awk -v name="${programs[i]}" -v temperature="$temperature" '
      { ms[NR] = $1 } END { printf "%s cache: %s: median %.1f ms (%.1f-%.1f)\n", temperature, name, ms[int((NR + 1) / 2)], ms[1], ms[NR] }'
  done
done
