#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless: once in a
# plain build and once with AddressSanitizer and UndefinedBehaviorSanitizer,
# the Debian package's checks, the golden round and the stroke sweep built
# with Debian's flags, the fuzzers of the bitmap reader, the replay parser,
# the sound files' check and the course reader over their seed corpora, and
# a 60-second soak of the real program; the golden round and the sweep built with clang too, and the
# layout of the C++ lines changed since the layout check began
# (scripts/check-format.sh).
# Four lanes run side by side (the plain build with its soak, the sanitizer
# build, the package with its test, the other builds and checks); each stage says in one line how it
# ended, and its whole output goes to a log in build/test-logs that the line
# names when the stage fails. The last lines sum up: stages, tests, time.
# Exits non-zero on any failure, or when a process of the run outlives it.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
logs=$PWD/build/test-logs
rm -rf "$logs"
mkdir -p "$logs"
jobs=$(nproc)
# Every process of the run inherits this, so that one left behind is found.
export QUINDLE_TEST_RUN="$$-$RANDOM"

# stage NAME COMMAND...: runs the command with its output in build/test-logs/NAME.log
# and prints one line with how it ended and its time; on failure also the
# log's last lines. The result is kept for the summary.
stage() {
  local name=$1 status=0 begun=$SECONDS
  shift
  "$@" >"$logs/$name.log" 2>&1 || status=$?
  echo "$name $status $((SECONDS - begun))" >>"$logs/stages"
  if [ "$status" -eq 0 ]; then
    printf '  ok      %-22s %4d s  %s\n' "$name" $((SECONDS - begun)) "$(stage_note "$name")"
  else
    {
      printf '  FAILED  %-22s %4d s  the whole output: %s\n' "$name" $((SECONDS - begun)) "$logs/$name.log"
      tail -n 20 "$logs/$name.log" | sed 's/^/          | /'
    } >&2
  fi
  return "$status"
}

# stage_note NAME: what a stage that passed counted, from its log.
stage_note() {
  local log=$logs/$1.log
  case "$1" in
    ctest-*) ctest_counts "$log" | awk '{ printf "%d tests passed, %d skipped", $1 - $2 - $3, $3 }' ;;
    fuzz-replay) grep -m 1 '^the seed corpora' "$log" || true ;;
    soak) grep -m 1 'resident' "$log" || true ;;
  esac
}

# ctest_counts LOG: "TOTAL FAILED SKIPPED" of a ctest run.
ctest_counts() {
  awk '/tests passed, [0-9]+ tests? failed out of/ { total = $NF; failed = $4 }
       /^[ \t]*[0-9]+ - .*\(Skipped\)$/ { skipped++ }
       END { print total + 0, failed + 0, skipped + 0 }' "$1"
}

# skipped_reasons BUILD: each test the last ctest run in BUILD skipped, with
# the reason it gave.
skipped_reasons() {
  awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 }
       /: Skipped$/ { getline reason; print "  skipped " name ": " reason }' \
    "$1/Testing/Temporary/LastTest.log"
}

# shellcheck source=scripts/lib/presets.sh
source scripts/lib/presets.sh
build() {
  configure_preset "$1"
  cmake --build --preset "$1" -j "$jobs"
}

# The plain build's tests, and the soak of its program beside them. Tests
# that need an X server start their own (scripts/lib/xvfb.sh).
plain_lane() {
  stage build-test build test || return
  stage soak scripts/soak.sh 60 build/test &
  local soak=$!
  stage ctest-test ctest --preset test -j "$jobs" || true
  wait "$soak" || true
}

# The sanitizers' options, and no library unloaded (see the helper); the
# preset leaves out the tests that read only the sources.
sanitizer_lane() {
  stage build-sanitize build sanitize || return
  # shellcheck source=scripts/lib/sanitizers.sh
  source scripts/lib/sanitizers.sh
  sanitizer_environment build/sanitize
  stage ctest-sanitize ctest --preset sanitize -j "$jobs" || true
}

# The Debian package, built and checked as a user would get it.
package_lane() {
  stage package scripts/package.sh || return
  local version
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/package/CMakeCache.txt)
  stage package-test tests/package_test.sh build/package/quindle-golf_"$version"_*.deb "$version" || true
}

# The golden round and the stroke sweep once more, built as the package is
# (Debian's optimisation and hardening flags must move no rest point) and
# with clang; the fuzzers; the layout of the changed lines.
checks_lane() {
  (
    # shellcheck source=scripts/lib/debian-flags.sh
    source scripts/lib/debian-flags.sh
    use_debian_build_flags
    rm -f build/package-flags/CMakeCache.txt
    stage build-package-flags build package-flags &&
      stage ctest-package-flags ctest --preset package-flags -j "$jobs"
  ) || true
  # Another compiler must move no rest point either.
  if stage build-clang build clang; then
    stage ctest-clang ctest --preset clang -j "$jobs" || true
  fi
  if stage build-fuzz build fuzz; then
    stage fuzz-replay scripts/fuzz.sh replay || true
  fi
  # The C++ lines changed since the layout check began, laid out as .clang-format says.
  stage format scripts/check-format.sh || true
}

# left_behind: the processes of this run still there, but this shell and
# the one that asks.
left_behind() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    if [ "$pid" = $$ ] || [ "$pid" = "$BASHPID" ]; then continue; fi
    if tr '\0' '\n' <"$environ" 2>/dev/null | grep -qx "QUINDLE_TEST_RUN=$QUINDLE_TEST_RUN"; then
      echo "$pid $(cat "/proc/$pid/comm" 2>/dev/null)"
    fi
  done
}
nothing_left_behind() {
  local leftovers
  leftovers=$(left_behind)
  [ -n "$leftovers" ] || return 0
  echo "processes of the run still there, now ended:"
  echo "$leftovers"
  awk '{ print $1 }' <<<"$leftovers" | xargs -r kill -KILL 2>/dev/null || true
  return 1
}

stage deps scripts/install-deps.sh test || exit 1
echo "Building and testing in four lanes side by side; logs in $logs"
plain_lane &
sanitizer_lane &
package_lane &
checks_lane &
wait
stage nothing-left-behind nothing_left_behind || true

# The summary: every stage, the tests counted by ctest and the script
# checks (the package test, the fuzzers' replay, the soak), the time.
failed_stages=$(awk '$2 != 0 { print $1 }' "$logs/stages" | paste -sd ' ')
read -r total failed skipped < <(
  for log in "$logs"/ctest-*.log; do ctest_counts "$log"; done |
    awk '{ t += $1; f += $2; s += $3 } END { print t + 0, f + 0, s + 0 }')
for check in package-test fuzz-replay soak; do
  total=$((total + 1))
  awk -v c="$check" '$1 == c && $2 == 0 { ok = 1 } END { exit !ok }' "$logs/stages" ||
    failed=$((failed + 1))
done
echo
for build_dir in build/test build/sanitize; do
  [ -f "$build_dir/Testing/Temporary/LastTest.log" ] && skipped_reasons "$build_dir"
done
echo "scripts/test.sh: $(wc -l <"$logs/stages") stages in $((SECONDS - started)) s, ${failed_stages:-none} failed; logs in $logs"
passed=$((total - failed - skipped))
echo "$((total > 0 ? 100 * (total - failed) / total : 0))% tests passed, $failed tests failed out of $total ($passed passed, $skipped skipped)"
[ -z "$failed_stages" ]
