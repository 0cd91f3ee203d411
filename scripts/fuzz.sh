#!/usr/bin/env bash
# Fuzzes the bitmap reader, the replay parser, the sound files' check (with
# SDL's WAV loader behind it) and the course reader with libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer (leaks are checked too).
#   scripts/fuzz.sh replay                builds the fuzzers and runs each file of their seed corpora once
#   scripts/fuzz.sh run SECONDS [WHICH]   fuzzes one (bitmap, the default, replay, wav or course) that long,
#                                         growing a working corpus in build/fuzz/corpus-WHICH
# Exits non-zero when an input crashes, leaks, reads out of bounds or breaks
# one of the reader's promises; the input is then saved in build/fuzz/.
# The fuzzers are built by CMake's fuzz preset (clang, warnings as errors).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/presets.sh
source scripts/lib/presets.sh

out=build/fuzz
# Each fuzzer's seeds: the bitmap files, the replay parser's table of bad
# files with the golden round, WAV files of the game's format and of others,
# and the course reader's small holes, good and bad, with every hole the game
# ships (the built-in one as the build wrote it).
declare -A seeds=([bitmap]=tests/fuzz/corpus [replay]=tests/fuzz/replay_corpus
  [wav]=tests/fuzz/wav_corpus [course]=tests/fuzz/course_corpus)
declare -A more_seeds=([course]=$out/holes)
configure_preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null

# The readers' refusals go to standard error; -close_fd_mask=2 hides them,
# while the fuzzer's own report still shows.
case "${1:-}" in
  replay)
    replayed=()
    for which in bitmap replay wav course; do
      files=("${seeds[$which]}"/*)
      if [ -n "${more_seeds[$which]:-}" ]; then
        files+=("${more_seeds[$which]}"/*)
      fi
      "$out/tests/fuzz/${which}_fuzz" -close_fd_mask=2 -artifact_prefix="$out/" "${files[@]}"
      replayed+=("${#files[@]} $which")
    done
    # libFuzzer ends each replay with "NOTE: fuzzing was not performed": it
    # ran the given inputs and made no new ones, which is what a replay is.
    echo "the seed corpora replayed: ${replayed[*]} inputs, each run once under the" \
      "sanitizers, none failed (no fuzzing: scripts/fuzz.sh run SECONDS fuzzes)"
    ;;
  run)
    seconds=${2:?usage: $0 run SECONDS [bitmap | replay | wav | course]}
    which=${3:-bitmap}
    if [ -z "${seeds[$which]:-}" ]; then
      echo "usage: $0 run SECONDS [bitmap | replay | wav | course]" >&2
      exit 2
    fi
    mkdir -p "$out/corpus-$which"
    "$out/tests/fuzz/${which}_fuzz" -close_fd_mask=2 -artifact_prefix="$out/" \
      -max_total_time="$seconds" -print_final_stats=1 "$out/corpus-$which" "${seeds[$which]}" \
      ${more_seeds[$which]:+"${more_seeds[$which]}"}
    ;;
  *)
    echo "usage: $0 replay | run SECONDS [bitmap | replay | wav | course]" >&2
    exit 2
    ;;
esac
