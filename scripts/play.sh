#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh play

build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUINDLE_TESTS=OFF
cmake --build "$build" -j "$(nproc)"
echo "Starting Quindle Golf: press Esc or close its window to quit."
exec "$build/quindle-golf"
