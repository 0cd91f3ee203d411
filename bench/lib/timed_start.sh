# shellcheck shell=bash
# Sourced by the benchmarks that time a program's start from its own
# presents.
#   timed_start COUNTER TIMES START PROGRAM...   starts PROGRAM in the
#       background with bench/swap_count.cpp (COUNTER, the built library)
#       preloaded, writing a line to TIMES at each frame it presents; START
#       receives the reading of the same clock (CLOCK_MONOTONIC, nanoseconds)
#       taken just before the exec. Sets pid.
timed_start() {
  local counter=$1 times=$2 start=$3
  shift 3
  python3 -c '
import os, sys, time
print(time.clock_gettime_ns(time.CLOCK_MONOTONIC), flush=True)
os.environ["LD_PRELOAD"] = sys.argv[1]
os.environ["QUINDLE_PRESENT_TIMES"] = sys.argv[2]
os.execv(sys.argv[3], sys.argv[3:])' "$counter" "$times" "$@" >"$start" 2>/dev/null &
  # shellcheck disable=SC2034  # read by the sourcing script
  pid=$!
}
