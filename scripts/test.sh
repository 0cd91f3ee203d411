#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test

jobs=$(nproc)
build=build/test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINDLE_TESTS=ON
cmake --build "$build" -j "$jobs"
# Tests that need an X server start their own with xvfb-run.
ctest --test-dir "$build" --output-on-failure -j "$jobs"
# The bitmap reader's fuzzer, replaying its seed corpus under the sanitizers.
scripts/fuzz.sh replay
