#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless: once in a
# plain build and once with AddressSanitizer and UndefinedBehaviorSanitizer,
# the Debian package's checks, then the fuzzers of the bitmap reader, the
# replay parser, the sound files' check and the course reader over their seed
# corpora and a 60-second soak of the real program. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS

scripts/install-deps.sh test

jobs=$(nproc)
# Both builds treat warnings as errors (CMAKE_COMPILE_WARNING_AS_ERROR in their presets).
for preset in test sanitize; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
done

# Tests that need an X server start their own (scripts/lib/xvfb.sh).
ctest --preset test -j "$jobs"

# The Debian package, built and checked as a user would get it.
package=$(scripts/package.sh)
tests/package_test.sh "$package" "$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/test/CMakeCache.txt)"

# The golden round and the stroke sweep once more, built as the package is:
# Debian's optimisation and hardening flags must move no rest point.
(
  # shellcheck source=scripts/lib/debian-flags.sh
  source scripts/lib/debian-flags.sh
  use_debian_build_flags
  rm -f build/package-flags/CMakeCache.txt
  cmake --preset package-flags >/dev/null
  cmake --build --preset package-flags -j "$jobs" >/dev/null
  ctest --preset package-flags -j "$jobs"
)

# The sanitizers' options, and Mesa's libraries kept loaded (see the helper).
# shellcheck source=scripts/lib/sanitizers.sh
source scripts/lib/sanitizers.sh
sanitizer_environment
ctest --preset sanitize -j "$jobs"
unset LD_PRELOAD ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

# The fuzzers of the bitmap reader, the replay parser, the sound files' check
# and the course reader, replaying their seed corpora under the sanitizers.
scripts/fuzz.sh replay

scripts/soak.sh 60 build/test

echo "scripts/test.sh took $((SECONDS - started)) s"
