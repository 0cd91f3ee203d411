#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless: once in a
# plain build and once with AddressSanitizer and UndefinedBehaviorSanitizer,
# the Debian package's checks, then the bitmap reader's fuzzer over its seed corpus and a 60-second soak
# of the real program. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS

scripts/install-deps.sh test

jobs=$(nproc)
plain=build/test
sanitize=build/sanitize
cmake -S . -B "$plain" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINDLE_TESTS=ON
cmake --build "$plain" -j "$jobs"
cmake -S . -B "$sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINDLE_TESTS=ON -DQUINDLE_SANITIZE=ON
cmake --build "$sanitize" -j "$jobs"

# Tests that need an X server start their own with xvfb-run.
ctest --test-dir "$plain" --output-on-failure -j "$jobs"

# The Debian package, built and checked as a user would get it.
package=$(scripts/package.sh)
tests/package_test.sh "$package" "$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$plain/CMakeCache.txt")"

# Any sanitizer report fails the test it happens in; leaks are checked at
# every exit, and the suppressions name the system libraries whose own leaks
# are not ours to mend. Mesa's libraries are kept loaded to the end: when
# they are unloaded, what they allocated once for the whole run loses its
# last pointer and would be reported as a leak that no stack can name; they
# then load before the sanitizer runtime, which is harmless here.
libs=/usr/lib/$(gcc -print-multiarch)
export LD_PRELOAD="$libs/dri/swrast_dri.so $libs/libEGL_mesa.so.0 $libs/libGLX_mesa.so.0"
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:verify_asan_link_order=0
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$sanitize" --output-on-failure -j "$jobs"
unset LD_PRELOAD ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

# The bitmap reader's fuzzer, replaying its seed corpus under the sanitizers.
scripts/fuzz.sh replay

scripts/soak.sh 60 "$plain"

echo "scripts/test.sh took $((SECONDS - started)) s"
