#!/usr/bin/env bash
# Runs `shellcheck -x` over every shell script of the repository: the files named
# *.sh and any other file that starts with a shell's #! line. Run from the
# top folder, where the scripts' "source=" directives are relative to.
#   tests/shellcheck_test.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard)
else
  mapfile -t files < <(find . -path ./build -prune -o -path ./.git -prune -o -type f -print | sed 's|^\./||')
fi

scripts=()
for file in "${files[@]}"; do
  [ -f "$file" ] || continue
  case "$file" in
    *.sh) scripts+=("$file") ;;
    *) if head -n 1 "$file" | grep -qE '^#!.*[/ ](ba|da)?sh( |$)'; then scripts+=("$file"); fi ;;
  esac
done
[ ${#scripts[@]} -gt 0 ] || { echo "FAIL: no shell script found in $PWD" >&2; exit 1; }

shellcheck -x "${scripts[@]}"
echo "shellcheck: ${#scripts[@]} scripts, nothing to say"
