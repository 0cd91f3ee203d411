# shellcheck shell=bash
# Sourced by the scripts that run the sanitizer build, by its path from the
# sourcing script:
#   source "$(dirname "$0")/lib/sanitizers.sh"   # from scripts/
#
#   sanitizer_environment BUILD   exports the sanitizers' options and LD_PRELOAD
#                                 for the sanitizer build in folder BUILD
#   sanitizer_build PROGRAM       true when PROGRAM was built with AddressSanitizer
#
# Any sanitizer report fails the program it happens in; leaks are checked at
# every exit, and the suppressions name the system libraries whose own leaks
# are not ours to mend. No library is unloaded (the build's
# keep_libraries_loaded, preloaded): when Mesa's are, what they allocated
# once for the whole run loses its last pointer and would be reported as a
# leak that no stack can name (a few hundred bytes in a handful of blocks).
#
# Stacks come from the fast unwinder, which stops at the first library built
# without frame pointers. The slow one (fast_unwind_on_malloc=0) deadlocks
# inside libgcc's unwinder once Mesa's llvmpipe has registered the frames of
# its generated code: with it, run Mesa's softpipe (GALLIUM_DRIVER=softpipe).

sanitizers_source=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

sanitizer_environment() {
  local keep_loaded
  keep_loaded=$(realpath "$1")/tests/keep_libraries_loaded.so
  if [ ! -f "$keep_loaded" ]; then
    echo "no $keep_loaded: is $1 a sanitizer build?" >&2
    return 1
  fi
  export LD_PRELOAD="$keep_loaded${LD_PRELOAD:+ $LD_PRELOAD}"
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:verify_asan_link_order=0}
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$sanitizers_source/tests/sanitizer/lsan.supp:print_suppressions=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
}

sanitizer_build() {
  ldd "$1" 2>/dev/null | grep -q 'libasan\.so'
}
