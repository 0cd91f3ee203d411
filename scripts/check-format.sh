#!/usr/bin/env bash
# Checks that the C++ lines changed since a base commit are laid out as
# .clang-format says (clang-format-diff of clang-format 14 over the changed
# lines only: a line no change touched keeps its layout).
#   scripts/check-format.sh [BASE]   BASE: a commit; the one in .clang-format-base
#                                    by default, from when the check began
# Changes of the working tree count too. Prints what clang-format would
# change, and exits 1 when there is anything.
set -euo pipefail
cd "$(dirname "$0")/.."

base=${1:-$(cat .clang-format-base)}
if ! git cat-file -e "$base^{commit}" 2>/dev/null; then
  echo "the base commit $base is not in this checkout (a shallow clone or a source archive)" >&2
  exit 1
fi
changes=$(git diff -U0 --no-color "$base" -- '*.cpp' '*.h' | clang-format-diff-14 -p1)
if [ -n "$changes" ]; then
  echo "$changes"
  echo "the lines above, changed since $base, are not laid out as .clang-format says:" \
    "clang-format-diff-14 -p1 -i over \`git diff -U0 $base\` lays them out" >&2
  exit 1
fi
echo "every C++ line changed since $(git rev-parse --short "$base") is laid out as .clang-format says"
