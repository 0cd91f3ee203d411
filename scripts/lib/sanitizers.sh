# shellcheck shell=bash
# Sourced by the scripts that run the sanitizer build, by its path from the
# sourcing script:
#   source "$(dirname "$0")/lib/sanitizers.sh"   # from scripts/
#
#   sanitizer_environment   exports the sanitizers' options and LD_PRELOAD
#   sanitizer_build PROGRAM true when PROGRAM was built with AddressSanitizer
#
# Any sanitizer report fails the program it happens in; leaks are checked at
# every exit, and the suppressions name the system libraries whose own leaks
# are not ours to mend. Mesa's libraries are kept loaded to the end: when
# they are unloaded, what they allocated once for the whole run loses its
# last pointer and would be reported as a leak that no stack can name (a few
# hundred bytes in a handful of blocks); they then load before the sanitizer
# runtime, which is harmless here.
#
# Stacks come from the fast unwinder, which stops at the first library built
# without frame pointers. The slow one (fast_unwind_on_malloc=0) deadlocks
# inside libgcc's unwinder once Mesa's llvmpipe has registered the frames of
# its generated code: with it, run Mesa's softpipe (GALLIUM_DRIVER=softpipe).

sanitizers_source=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

sanitizer_environment() {
  local multiarch dri_driver path
  local -a preload
  multiarch=$(gcc -print-multiarch)
  # Mesa's software driver is not in the loader's path: its package says where it is.
  dri_driver=$(dpkg-query -L libgl1-mesa-dri | grep -m 1 "/$multiarch/dri/swrast_dri.so$" || true)
  preload=("$dri_driver" "$(loaded_library "$multiarch" libEGL_mesa.so.0)"
    "$(loaded_library "$multiarch" libGLX_mesa.so.0)")
  for path in "${preload[@]}"; do
    if [ ! -f "$path" ]; then
      echo "a Mesa library to keep loaded is missing: ${preload[*]}" >&2
      return 1
    fi
  done
  export LD_PRELOAD="${preload[*]}${LD_PRELOAD:+ $LD_PRELOAD}"
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:verify_asan_link_order=0}
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$sanitizers_source/tests/sanitizer/lsan.supp:print_suppressions=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
}

# A library as the loader's cache names it, for the architecture.
loaded_library() {
  ldconfig -p | awk -v name="$2" -v arch="/$1/" '$1 == name && index($NF, arch) { print $NF; exit }'
}

sanitizer_build() {
  ldd "$1" 2>/dev/null | grep -q 'libasan\.so'
}
