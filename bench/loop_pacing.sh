#!/usr/bin/env bash
# Runs the main loop for 10 s (or the given seconds) in its own Xvfb and
# reports processor use and frame spacing. Builds the benchmarks first.
#   bench/loop_pacing.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/bench
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" --target loop_pacing >/dev/null
unset SDL_VIDEODRIVER
exec xvfb-run -a -s "-screen 0 1024x768x24" "$build/bench/loop_pacing" "${1:-10}"
