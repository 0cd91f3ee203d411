#!/usr/bin/env bash
# From exec to the first frame presented, for programs run in turns under
# one Xvfb: the floor (the bench build's empty_window) and builds of the
# game, each started in its own folder. The present is the one that
# swap_count (preloaded) writes down; the exec is the launch's own reading of
# the same clock, just before it. With Mesa's shader cache warm (one folder
# kept across the runs, filled by a first run not counted) and cold (a new,
# empty folder at every run). Prints each program's median, lowest and
# highest in milliseconds, and the medians of the steps that swap_count notes
# on the way: the exec to the libraries loaded (the window program's, for the
# game), SDL's video start, the window's making (Mesa loaded), the context's,
# and the first frame from the context to the present; of that, the code
# llvmpipe has LLVM build for triangle set-up, which no cache keeps (from the
# start of each set-up function to the next piece of code or the present).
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

# One start: prints the milliseconds from the exec to the first present,
# then the steps' (as above).
first_frame() {
  local program=$1 cache=$2 times=$work/times steps=$work/steps pid
  rm -f "$times" "$steps"
  cd "$work"
  MESA_SHADER_CACHE_DIR=$cache XDG_STATE_HOME=$work/state QUINDLE_START_STEPS=$steps \
    timed_start "$bench/libswap_count.so" "$times" "$work/start" "$program"
  cd - >/dev/null
  for _ in $(seq 1000); do
    [ -s "$times" ] && break
    sleep 0.01
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -s "$times" ] || { echo "FAIL: $program presented nothing within 10 s" >&2; exit 1; }
  awk -v start="$(cat "$work/start")" -v present="$(awk 'NR == 1 { print $1 }' "$times")" '
    function ms(from, to) { return (to - from) / 1e6 }
    $2 == "loaded" && !("SDL_Init begins" in at) { loaded = $1 }
    $2 == "llvm" {
      if (building) { setup += ms(building, $1) }
      building = $3 ~ /^setup_variant/ ? $1 : 0
    }
    $2 != "llvm" { at[$2 " " $3] = $1 }
    END {
      if (building) { setup += ms(building, present) }
      printf "%.1f %.1f %.1f %.1f %.1f %.1f %.1f\n", ms(start, present), ms(start, loaded),
        ms(at["SDL_Init begins"], at["SDL_Init ends"]),
        ms(at["SDL_CreateWindow begins"], at["SDL_CreateWindow ends"]),
        ms(at["SDL_GL_CreateContext begins"], at["SDL_GL_CreateContext ends"]),
        ms(at["SDL_GL_CreateContext ends"], present), setup
    }' "$steps"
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
    # A column's median, lowest and highest, a line each column.
    for column in 1 2 3 4 5 6 7; do
      cut -d' ' -f"$column" "$work/ms-$temperature-$i" | sort -n |
        awk '{ ms[NR] = $1 } END { print ms[int((NR + 1) / 2)], ms[1], ms[NR] }'
    done | awk -v name="${programs[i]}" -v temperature="$temperature" '
      { median[NR] = $1 }
      NR == 1 { printf "%s cache: %s: median %.1f ms (%.1f-%.1f)\n", temperature, name, $1, $2, $3 }
      END {
        printf "  steps, medians: libraries %s, SDL_Init %s, window %s, context %s, first frame %s (set-up code built %s) ms\n",
          median[2], median[3], median[4], median[5], median[6], median[7]
      }'
  done
done
