#!/usr/bin/env bash
# Installs the build into a fresh prefix whose path has a space and checks
# what lands there: the program, the club's picture and the sounds, the
# icons, the manual page, the AppStream metadata and a valid desktop entry;
# then that the installed program, started from another folder, draws the
# putter with the picture, as the build's program does beside its own.
#   tests/install_test.sh BUILD_DIR CLUB_PICTURE
set -euo pipefail

# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "$0")/../scripts/lib/xvfb.sh"
run_in_own_xvfb "$@"

build=$(realpath "$1")
picture=$2
here=$(dirname "$(realpath "$0")")

prefix=$(mktemp -d "${TMPDIR:-/tmp}/quindle install.XXXXXX")
# Outside the prefix, where no copy of the program can find its data.
shots=$(mktemp -d "${TMPDIR:-/tmp}/quindle shots.XXXXXX")
trap 'rm -rf "$prefix" "$shots"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }

program="$prefix/bin/quindle-golf"
window_program="$prefix/libexec/quindle-golf/quindle-golf-window"
data="$prefix/share/quindle-golf"
entry="$prefix/share/applications/quindle-golf.desktop"
manual="$prefix/share/man/man6/quindle-golf.6.gz"
metainfo="$prefix/share/metainfo/io.github.quindlegolf.quindlegolf.metainfo.xml"
icons="$prefix/share/icons/hicolor"

[ -x "$program" ] || fail "no program at $program"
[ -x "$window_program" ] || fail "no window program at $window_program"
cmp -s "$picture" "$data/club.bmp" || fail "$data/club.bmp is not the club's picture"
for sound in "$(dirname "$picture")"/sounds/*.wav; do
  cmp -s "$sound" "$data/sounds/$(basename "$sound")" || fail "$sound is not installed in $data/sounds"
done

for side in 16 32 48 64 128 256; do
  icon="$icons/${side}x$side/apps/quindle-golf.png"
  [ "$(identify -format '%w %h %m' "$icon" 2>&1)" = "$side $side PNG" ] ||
    fail "$icon is not a $side x $side PNG: $(identify "$icon" 2>&1)"
done
grep -q '<svg ' "$icons/scalable/apps/quindle-golf.svg" || fail "no scalable icon"

[ -f "$manual" ] || fail "no manual page at $manual"
warnings=$(MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page renders with warnings: $warnings"
MANWIDTH=80 man -l "$manual" 2>/dev/null | grep -q "quindle-golf - mini-golf on holes anyone can write and share" ||
  fail "the manual page has no NAME line"

appstreamcli validate --no-net "$metainfo" >/dev/null ||
  fail "appstreamcli rejects $metainfo: $(appstreamcli validate --no-net "$metainfo")"

[ -f "$entry" ] || fail "no desktop entry at $entry"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Exec)" = "\"$program\"" ] || fail "Exec=$(value Exec), expected \"$program\""
[ "$(value Name)" = "Quindle Golf" ] || fail "Name=$(value Name)"
[ "$(value Icon)" = "quindle-golf" ] || fail "Icon=$(value Icon)"
[ -z "$(value Path)" ] || fail "the entry still sets Path=$(value Path)"

# The picture as the build's program draws it beside club.bmp, the installed
# program's from a folder that holds another club.bmp (an unpacked download,
# say), which it must not read, and a lone copy of the program's, which finds
# no picture and draws a white shaft.
mkdir -p "$shots/elsewhere" "$shots/lone" "$shots/download"
convert -size 64x128 xc:red "BMP3:$shots/download/club.bmp"
cp "$build/quindle-golf" "$build/quindle-golf-window" "$shots/lone/"
"$here/e2e/putter_shot.sh" "$build/quindle-golf" "$build" "$shots/build.png"
"$here/e2e/putter_shot.sh" "$program" "$shots/download" "$shots/installed.png"
"$here/e2e/putter_shot.sh" "$shots/lone/quindle-golf" "$shots/elsewhere" "$shots/white.png"
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
[ "$(differing "$shots/build.png" "$shots/installed.png")" = 0 ] ||
  fail "the installed program draws another picture than the build's"
[ "$(differing "$shots/build.png" "$shots/white.png")" -gt 50 ] ||
  fail "the putter looks the same with no picture at all"

# Everything installed is in the manifest, so removing the listed files uninstalls.
manifest="$build/install_manifest.txt"
for file in "$program" "$window_program" "$data/club.bmp" "$data/sounds/strike.wav" "$entry" "$manual" "$metainfo" \
            "$icons/48x48/apps/quindle-golf.png" "$icons/scalable/apps/quindle-golf.svg"; do
  grep -qxF "$file" "$manifest" || fail "$file is not in $manifest"
done
xargs -d '\n' rm -f < "$manifest"
[ -z "$(find "$prefix" -type f)" ] || fail "files left after removing the manifest's: $(find "$prefix" -type f)"
echo "install test passed"
