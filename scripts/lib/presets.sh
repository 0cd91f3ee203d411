# shellcheck shell=bash
# Sourced by the scripts that configure a build folder from a preset, by its
# path from the sourcing script:
#   source "$(dirname "$0")/lib/presets.sh"   # from scripts/
#
#   configure_preset PRESET   configures build/PRESET from CMakePresets.json,
#                             as `cmake --preset PRESET` does; a folder that
#                             another generator made (Make, before the suite's
#                             presets built with Ninja) is configured afresh,
#                             where CMake would refuse to change its generator

configure_preset() {
  local said status=0
  said=$(cmake --preset "$1" 2>&1) || status=$?
  if [ "$status" -ne 0 ] && grep -q 'Does not match the generator used previously' <<<"$said"; then
    rm -f "build/$1/CMakeCache.txt"
    cmake --preset "$1"
    return
  fi
  echo "$said"
  return "$status"
}
