#!/usr/bin/env bash
# Checks every include of a project folder ("folder/...") and of SDL (<SDL...>,
# <SDL2/...>) in the C++ sources against the table "Which folder may include
# which" in docs/architecture.md, and fails on any the table does not allow
# or on a folder of sources that has no row. Then shows on scratch copies of
# the tree that it refuses a forbidden include.
#   tests/include_graph_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(realpath "$1")

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The table as "folder<TAB> allowed allowed ... " lines, the trailing slashes dropped.
allowed_table() {
  awk '
    /^## / { inside = ($0 == "## Which folder may include which"); next }
    inside && /^\| `[a-z_]+\/` \|/ {
      split($0, cell, "|")
      folder = cell[2]
      gsub(/[ `\/]/, "", folder)
      list = ""
      rest = cell[3]
      while (match(rest, /`[^`]+`/)) {
        name = substr(rest, RSTART + 1, RLENGTH - 2)
        sub(/\/$/, "", name)
        list = list " " name
        rest = substr(rest, RSTART + RLENGTH)
      }
      printf "%s\t%s \n", folder, list
    }' "$1"
}

# The C++ sources of the tree, as paths from its top, NUL-separated: every
# file outside .git and outside build folders, which are the folders that
# hold a CMakeCache.txt, whatever their name and wherever `cmake -B` put them,
# and CMake's own CMakeFiles of a folder still being configured, where it
# writes its test sources before the cache.
sources() {
  (cd "$1" && find . \( -name .git -o -name CMakeFiles -o -exec test -e '{}/CMakeCache.txt' \; \) -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' \) -printf '%P\0')
}

# check ROOT: prints each include the table of ROOT's docs/architecture.md
# does not allow; fails when there is one.
check() {
  local root=$1 folder list file relative own number text target refused=0
  local -A allowed=()
  while IFS=$'\t' read -r folder list; do
    allowed[$folder]=$list
  done < <(allowed_table "$root/docs/architecture.md")
  if [ ${#allowed[@]} -eq 0 ]; then
    echo "docs/architecture.md: no table \"Which folder may include which\""
    return 1
  fi
  while IFS= read -r -d '' relative; do
    file=$root/$relative
    own=${relative%%/*}
    if [ -z "${allowed[$own]+set}" ]; then
      echo "$relative: the folder $own/ has no row in docs/architecture.md"
      refused=1
      continue
    fi
    while IFS=: read -r number text; do
      if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([a-z_]+)/ ]]; then
        target=${BASH_REMATCH[1]}
      elif [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<SDL ]]; then
        target=SDL
      else
        continue
      fi
      [ "$target" = "$own" ] && continue
      if [[ ${allowed[$own]} != *" $target "* ]]; then
        echo "$relative:$number: $own/ may not include $target (allowed:${allowed[$own]})"
        refused=1
      fi
    done < <(grep -n '#[[:space:]]*include' "$file" || true)
  done < <(sources "$root")
  return "$refused"
}

echo "== the tree"
check "$source_dir" || fail "includes that docs/architecture.md does not allow"
echo "every include is allowed"

# scratch_tree FILE LINE: a copy of the tree's sources and its table, with
# LINE added to FILE.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quindle-includes.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
tree=$scratch/tree
scratch_tree() {
  rm -rf "$tree"
  mkdir "$tree"
  { sources "$source_dir"; printf '%s\0' docs/architecture.md; } |
    tar -C "$source_dir" --null -T - -cf - | tar -C "$tree" -xf -
  mkdir -p "$(dirname "$tree/$1")"
  printf '%s\n' "$2" >>"$tree/$1"
}
# expect_refused WHAT FILE LINE: the scratch copy must fail the check, naming FILE.
expect_refused() {
  local output
  scratch_tree "$2" "$3"
  if output=$(check "$tree"); then
    fail "$1: not refused"
  fi
  grep -q "^$2" <<<"$output" || fail "$1: refused without naming $2: $output"
  echo "refused, $1: $output"
}
echo "== scratch copies with one bad include"
expect_refused "physics including the shell" physics/ball.cpp '#include "app/shell.h"'
expect_refused "the course including the game above it" course/course_table.cpp '#include "game/process_state.h"'
expect_refused "SDL in the game" game/golf_game.cpp '#include <SDL2/SDL.h>'
expect_refused "a folder without a row" extra/extra.cpp '#include "math/vector3.h"'

# A build folder of any name (cmake -B b) holds CMake's own test sources,
# which are not the game's, from the start of its first configure, before
# the cache is written; and once configured, sources of its own.
echo "== a scratch copy with a build folder in the tree"
scratch_tree b/CMakeFiles/3.25.1/CompilerIdCXX/CMakeCXXCompilerId.cpp '#include "nothing/here.h"'
output=$(check "$tree") || fail "a build folder's sources were read while it was being configured: $output"
printf '%s\n' '#include "nothing/here.h"' >"$tree/b/generated.cpp"
: >"$tree/b/CMakeCache.txt"
output=$(check "$tree") || fail "a build folder's sources were read: $output"
echo "its sources are not read"
echo "include graph test passed"
