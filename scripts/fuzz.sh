#!/usr/bin/env bash
# Fuzzes the bitmap reader with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer (leaks are checked too).
#   scripts/fuzz.sh replay         builds the fuzzer and runs each file of the seed corpus once
#   scripts/fuzz.sh run SECONDS    fuzzes that long, growing a working corpus in build/fuzz/corpus
# Exits non-zero when an input crashes, leaks, reads out of bounds or breaks
# one of the reader's promises; the input is then saved in build/fuzz/.
# The fuzzer is built by CMake's fuzz preset (clang, warnings as errors).
set -euo pipefail
cd "$(dirname "$0")/.."

out=build/fuzz
seeds=tests/fuzz/corpus
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null

# The reader's refusals go to standard error; -close_fd_mask=2 hides them,
# while the fuzzer's own report still shows.
case "${1:-}" in
  replay)
    "$out/tests/fuzz/bitmap_fuzz" -close_fd_mask=2 -artifact_prefix="$out/" "$seeds"/*
    ;;
  run)
    seconds=${2:?usage: $0 run SECONDS}
    mkdir -p "$out/corpus"
    "$out/tests/fuzz/bitmap_fuzz" -close_fd_mask=2 -artifact_prefix="$out/" -max_total_time="$seconds" \
      -print_final_stats=1 "$out/corpus" "$seeds"
    ;;
  *)
    echo "usage: $0 replay | run SECONDS" >&2
    exit 2
    ;;
esac
