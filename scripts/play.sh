#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh play

cmake --preset release
cmake --build --preset release -j "$(nproc)"
echo "Starting Quindle Golf: press Esc or close its window to quit."
exec build/release/quindle-golf
