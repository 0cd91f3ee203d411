#!/usr/bin/env bash
# Checks the Debian package that scripts/package.sh makes: its control data
# and file list, lintian's verdict (no errors; what else it says is shown),
# and the program unpacked into a scratch folder, which answers --version and,
# started from another folder, draws the putter with the package's picture.
#   tests/package_test.sh PACKAGE.deb VERSION
set -euo pipefail

# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "$0")/../scripts/lib/xvfb.sh"
run_in_own_xvfb "$@"

deb=$(realpath "$1")
version=$2
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d "${TMPDIR:-/tmp}/quindle package.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = quindle-golf ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), expected $version"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
for library in libsdl2-2.0-0 libopengl0 libc6 libstdc++6; do
  grep -q "$library" <<<"$(field Depends)" || fail "Depends has no $library: $(field Depends)"
done
dpkg-deb --info "$deb" >/dev/null || fail "dpkg-deb --info cannot read $deb"

contents=$(dpkg-deb --contents "$deb" | awk '{ print $6 }')
for file in ./usr/games/quindle-golf ./usr/share/quindle-golf/club.bmp \
            ./usr/share/applications/quindle-golf.desktop \
            ./usr/share/icons/hicolor/48x48/apps/quindle-golf.png \
            ./usr/share/icons/hicolor/64x64/apps/quindle-golf.png \
            ./usr/share/icons/hicolor/128x128/apps/quindle-golf.png \
            ./usr/share/icons/hicolor/256x256/apps/quindle-golf.png \
            ./usr/share/icons/hicolor/scalable/apps/quindle-golf.svg \
            ./usr/share/man/man6/quindle-golf.6.gz \
            ./usr/share/metainfo/io.github.quindlegolf.quindlegolf.metainfo.xml \
            ./usr/share/doc/quindle-golf/copyright ./usr/share/doc/quindle-golf/changelog.gz; do
  grep -qxF "$file" <<<"$contents" || fail "the package has no $file"
done
outside=$(grep -v -e '^\./usr/games/' -e '^\./usr/share/' -e '^\./usr/$' <<<"$contents" || true)
[ -z "$outside" ] || fail "files outside /usr/games and /usr/share: $outside"

# lintian refuses to run as root without this, and says so otherwise.
status=0
lintian --fail-on error --display-info --allow-root "$deb" >"$work/lintian" 2>&1 || status=$?
cat "$work/lintian"
[ "$status" -eq 0 ] || fail "lintian reports errors (status $status)"

dpkg-deb -x "$deb" "$work/root"
program="$work/root/usr/games/quindle-golf"
[ "$("$program" --version)" = "quindle-golf $version" ] ||
  fail "the unpacked program answers --version with: $("$program" --version 2>&1)"
grep -qx "Exec=\"/usr/games/quindle-golf\"" "$work/root/usr/share/applications/quindle-golf.desktop" ||
  fail "the desktop entry does not start /usr/games/quindle-golf"

# From its data folder, where club.bmp lies in the working directory, and
# from an empty one, where it must find the picture from its own folder.
mkdir "$work/elsewhere"
"$here/e2e/putter_shot.sh" "$program" "$work/root/usr/share/quindle-golf" "$work/beside.png"
"$here/e2e/putter_shot.sh" "$program" "$work/elsewhere" "$work/elsewhere.png"
[ "$(compare -metric AE "$work/beside.png" "$work/elsewhere.png" null: 2>&1 || true)" = 0 ] ||
  fail "the unpacked program started elsewhere draws another putter than beside its picture"
echo "package test passed"
