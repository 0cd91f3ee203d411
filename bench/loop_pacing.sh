#!/usr/bin/env bash
# Runs the main loop for 10 s (or the given seconds) in its own Xvfb and
# reports processor use and frame spacing. Builds the benchmarks first.
#   bench/loop_pacing.sh [SECONDS]
set -euo pipefail
# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "$0")/../scripts/lib/xvfb.sh"
cd "$(dirname "$0")/.."

build=build/bench
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" --target loop_pacing >/dev/null
unset SDL_VIDEODRIVER
xvfb_exec "$build/bench/loop_pacing" "${1:-10}"
