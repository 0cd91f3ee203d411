#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh play

cmake --preset release
cmake --build --preset release -j "$(nproc)"
# The game reads its club picture from the working directory.
cd build/release
exec ./quindle-golf
