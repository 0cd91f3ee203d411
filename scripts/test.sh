#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless: once in a
# plain build and once with AddressSanitizer and UndefinedBehaviorSanitizer,
# the Debian package's checks, then the fuzzers of the bitmap reader and the
# replay parser over their seed corpora and a 60-second soak of the real
# program. Exits non-zero on any failure.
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

# Any sanitizer report fails the test it happens in; leaks are checked at
# every exit, and the suppressions name the system libraries whose own leaks
# are not ours to mend. Mesa's libraries are kept loaded to the end: when
# they are unloaded, what they allocated once for the whole run loses its
# last pointer and would be reported as a leak that no stack can name; they
# then load before the sanitizer runtime, which is harmless here.
multiarch=$(gcc -print-multiarch)
# A library as the loader's cache names it.
library() {
  ldconfig -p | awk -v name="$1" -v arch="/$multiarch/" '$1 == name && index($NF, arch) { print $NF; exit }'
}
# Mesa's software driver is not in the loader's path: its package says where it is.
dri_driver=$(dpkg-query -L libgl1-mesa-dri | grep -m 1 "/$multiarch/dri/swrast_dri.so$" || true)
preload=("$dri_driver" "$(library libEGL_mesa.so.0)" "$(library libGLX_mesa.so.0)")
for path in "${preload[@]}"; do
  [ -f "$path" ] || { echo "scripts/test.sh: a Mesa library to keep loaded is missing: ${preload[*]}" >&2; exit 1; }
done
export LD_PRELOAD="${preload[*]}"
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:verify_asan_link_order=0
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --preset sanitize -j "$jobs"
unset LD_PRELOAD ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

# The bitmap reader's and the replay parser's fuzzers, replaying their seed
# corpora under the sanitizers.
scripts/fuzz.sh replay

scripts/soak.sh 60 build/test

echo "scripts/test.sh took $((SECONDS - started)) s"
