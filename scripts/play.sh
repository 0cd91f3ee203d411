#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh play

build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUINDLE_TESTS=OFF
cmake --build "$build" -j "$(nproc)"
# The game reads its club picture from the working directory.
cd "$build"
exec ./quindle-golf
