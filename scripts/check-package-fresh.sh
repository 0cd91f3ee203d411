#!/usr/bin/env bash
# Checks that the Debian package works on a machine that has nothing else:
# installs it alone on a pristine, minimal Debian 12 (a throwaway copy that
# fresh-machine.sh makes), then starts the game there as a user who is not
# root and checks that its window is drawn (scripts/lib/fresh-system-check.sh
# says how). Takes a few minutes and needs root (it asks sudo otherwise).
#   scripts/check-package-fresh.sh [PACKAGE.deb]
# Without a package it builds one with scripts/package.sh. FRESH_MACHINE
# names fresh-machine.sh, by default ../shared/tools/fresh-machine.sh beside
# this folder.
set -euo pipefail
cd "$(dirname "$0")/.."

fresh_machine=${FRESH_MACHINE:-$(dirname "$PWD")/shared/tools/fresh-machine.sh}
[ -x "$fresh_machine" ] || {
  echo "$0: no fresh-machine.sh at $fresh_machine: set FRESH_MACHINE to its path" >&2
  exit 2
}
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi

if [ $# -gt 0 ]; then
  deb=$(realpath "$1")
else
  deb=$(scripts/package.sh)
fi

# fresh-machine.sh takes a git repository: one that holds the package, the
# check and the Xvfb helper it starts the game with, and nothing else.
carry=$(mktemp -d "${TMPDIR:-/tmp}/quindle fresh.XXXXXX")
trap 'rm -rf "$carry"' EXIT
cp "$deb" scripts/lib/fresh-system-check.sh scripts/lib/xvfb.sh "$carry/"
git -C "$carry" init -q
git -C "$carry" add -A
git -C "$carry" -c user.name=check -c user.email=check@localhost commit -qm "the package and its check"

# The base is made once and kept; a later prepare says so and does nothing.
"${sudo[@]}" "$fresh_machine" prepare >/dev/null
"${sudo[@]}" "$fresh_machine" run --timeout 1200 "$carry" 'bash fresh-system-check.sh'
