#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what lands there: the
# program, the club's picture, and a valid desktop entry that starts the
# installed program in the folder holding the picture.
#   tests/install_test.sh BUILD_DIR CLUB_PICTURE
set -euo pipefail
build=$1
picture=$2

prefix=$(mktemp -d "${TMPDIR:-/tmp}/quindle install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }

program="$prefix/bin/quindle-golf"
data="$prefix/share/quindle-golf"
entry="$prefix/share/applications/quindle-golf.desktop"

[ -x "$program" ] || fail "no program at $program"
cmp -s "$picture" "$data/club.bmp" || fail "$data/club.bmp is not the club's picture"
[ -f "$entry" ] || fail "no desktop entry at $entry"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"

value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Path)" = "$data" ] || fail "Path=$(value Path), expected $data"
[ "$(value Exec)" = "\"$program\"" ] || fail "Exec=$(value Exec), expected \"$program\""
[ "$(value Name)" = "Quindle Golf" ] || fail "Name=$(value Name)"

# Everything installed is in the manifest, so removing the listed files uninstalls.
manifest="$build/install_manifest.txt"
for file in "$program" "$data/club.bmp" "$entry"; do
  grep -qxF "$file" "$manifest" || fail "$file is not in $manifest"
done
xargs -d '\n' rm -f < "$manifest"
[ -z "$(find "$prefix" -type f)" ] || fail "files left after removing the manifest's: $(find "$prefix" -type f)"
echo "install test passed"
