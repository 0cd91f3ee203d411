#!/usr/bin/env bash
# Checks the Debian package that scripts/package.sh makes: its control data
# and file list; lintian, appstreamcli, mandoc and desktop-file-validate at
# their strictest, with nothing to say; the version and release date of the
# changelog; the same bytes from two clones of this source's last commit, one
# built under umask 077, with the modes a package's files have, and
# the changelog's time stamp in a build from a source archive; and the
# program unpacked into a scratch folder, which answers --version and,
# started from another folder, draws the putter with the package's picture.
#   tests/package_test.sh PACKAGE.deb VERSION
set -euo pipefail

# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "$0")/../scripts/lib/xvfb.sh"
run_in_own_xvfb "$@"

deb=$(realpath "$1")
version=$2
here=$(dirname "$(realpath "$0")")
source_dir=$(dirname "$here")
work=$(mktemp -d "${TMPDIR:-/tmp}/quindle package.XXXXXX")
# The package's builds below, each a session of its own, are ended with all
# their processes when the test ends before them.
builds=()
trap 'for build in "${builds[@]}"; do kill -- "-$build" 2>/dev/null || true; done; wait; rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Two clones of the last commit, one in a folder whose path has a space
# (which dpkg-buildflags leaves out of its own path mapping) and built under
# umask 077, build the same bytes, with every folder 0755 and every file 0644
# or 0755; a source archive without git takes its time stamps from the
# changelog. The three builds take longest: they start first, side by side,
# each in a folder of its own, and the checks of the given package run
# meanwhile.
git clone -q "$source_dir" "$work/one"
(umask 077 && git clone -q "$source_dir" "$work/clone two")
mkdir "$work/archive"
git -C "$source_dir" archive HEAD | tar -x -C "$work/archive"
for build in "$work/one:022" "$work/clone two:077" "$work/archive:022"; do
  folder=${build%:*}
  (unset SOURCE_DATE_EPOCH && cd "$folder" && umask "${build##*:}" && exec setsid scripts/package.sh) \
    >"$folder.path" 2>"$folder.log" &
  builds+=($!)
done
# built FOLDER INDEX: the package built in FOLDER, in $package, once its
# build (the INDEX-th started) has ended.
package=
built() {
  wait "${builds[$2]}" || fail "scripts/package.sh fails in $1: $(cat "$1.log")"
  unset "builds[$2]"
  package=$(cat "$1.path")
}

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = quindle-golf ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), expected $version"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
for library in libsdl2-2.0-0 libopengl0 libgl1 libegl1 libc6 libstdc++6; do
  grep -q "$library" <<<"$(field Depends)" || fail "Depends has no $library: $(field Depends)"
done
# The sounds play through SDL's own audio: no mixer and its decoders.
! grep -q mixer <<<"$(field Depends)" || fail "Depends has a mixer: $(field Depends)"
dpkg-deb --info "$deb" >/dev/null || fail "dpkg-deb --info cannot read $deb"

appstream_id=io.github.quindlegolf.quindlegolf
contents=$(dpkg-deb --contents "$deb" | awk '{ print $6 }')
for file in ./usr/games/quindle-golf ./usr/libexec/quindle-golf/quindle-golf-window \
            ./usr/share/quindle-golf/club.bmp \
            ./usr/share/quindle-golf/sounds/strike.wav ./usr/share/quindle-golf/sounds/best.wav \
            ./usr/share/applications/quindle-golf.desktop \
            ./usr/share/icons/hicolor/16x16/apps/quindle-golf.png \
            ./usr/share/icons/hicolor/32x32/apps/quindle-golf.png \
            ./usr/share/icons/hicolor/48x48/apps/quindle-golf.png \
            ./usr/share/icons/hicolor/64x64/apps/quindle-golf.png \
            ./usr/share/icons/hicolor/128x128/apps/quindle-golf.png \
            ./usr/share/icons/hicolor/256x256/apps/quindle-golf.png \
            ./usr/share/icons/hicolor/scalable/apps/quindle-golf.svg \
            ./usr/share/man/man6/quindle-golf.6.gz \
            "./usr/share/metainfo/$appstream_id.metainfo.xml" \
            ./usr/share/doc/quindle-golf/copyright ./usr/share/doc/quindle-golf/changelog.gz \
            ./usr/share/doc/quindle-golf/replay-format.md.gz \
            ./usr/share/doc/quindle-golf/course-format.md.gz \
            ./usr/share/quindle-golf/holes/01-the-first-hole.toml; do
  grep -qxF "$file" <<<"$contents" || fail "the package has no $file"
done
outside=$(grep -v -e '^\./usr/games/' -e '^\./usr/libexec/' -e '^\./usr/share/' -e '^\./usr/$' <<<"$contents" || true)
[ -z "$outside" ] || fail "files outside /usr/games, /usr/libexec and /usr/share: $outside"

# lintian refuses to run as root without this, and says so otherwise.
lintian -EvIL +pedantic --allow-root "$deb" >"$work/lintian" 2>&1 || fail "lintian fails: $(cat "$work/lintian")"
tags=$(grep -v '^N: ' "$work/lintian" || true)
[ -z "$tags" ] || fail "lintian has something to say: $tags"

dpkg-deb -x "$deb" "$work/root"
metainfo="$work/root/usr/share/metainfo/$appstream_id.metainfo.xml"
said=$(LC_ALL=C.UTF-8 appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) ||
  fail "appstreamcli rejects the metainfo: $said"
grep -qx '.*Validation was successful\.' <<<"$said" || fail "appstreamcli has something to say: $said"
said=$(mandoc -Tlint -W all "$work/root/usr/share/man/man6/quindle-golf.6.gz" 2>&1) ||
  fail "mandoc rejects the manual page: $said"
[ -z "$said" ] || fail "mandoc has something to say of the manual page: $said"
said=$(desktop-file-validate "$work/root/usr/share/applications/quindle-golf.desktop" 2>&1) ||
  fail "desktop-file-validate rejects the desktop entry: $said"
[ -z "$said" ] || fail "desktop-file-validate has something to say: $said"

# The changelog alone says the version and the day of the release.
changelog=$source_dir/docs/changelog
[ "$(dpkg-parsechangelog -l "$changelog" -S Version)" = "$version" ] ||
  fail "the package's version $version is not the changelog's $(dpkg-parsechangelog -l "$changelog" -S Version)"
released=$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%F)
grep -qF "<release version=\"$version\" date=\"$released\"/>" "$metainfo" ||
  fail "the metainfo's release is not the changelog's $version of $released: $(grep '<release ' "$metainfo")"
zcat "$work/root/usr/share/man/man6/quindle-golf.6.gz" | grep -qx ".TH QUINDLE-GOLF 6 $released \"quindle-golf $version\" \"Games\"" ||
  fail "the manual page's heading is not of $version and $released"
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

built "$work/one" 0
one=$package
built "$work/clone two" 1
two=$package
[ "$(sha256sum <"$one")" = "$(sha256sum <"$two")" ] ||
  fail "two clones of one commit, built under umask 022 and 077, build different packages: $one and $two"
modes=$(dpkg-deb --fsys-tarfile "$two" | tar -tv |
  awk '$1 != "drwxr-xr-x" && $1 != "-rw-r--r--" && $1 != "-rwxr-xr-x"')
[ -z "$modes" ] || fail "built under umask 077, the package has other modes than 0755 folders and 0644 or 0755 files: $modes"
built "$work/archive" 2
archived=$package
stamps=$(dpkg-deb --fsys-tarfile "$archived" | tar --full-time -tv | awk '{ print $4 " " $5 }' | sort -u)
[ "$stamps" = "$(date -u -d "@$(dpkg-parsechangelog -l "$changelog" -S Timestamp)" '+%F %T')" ] ||
  fail "the package from a source archive has other time stamps than the changelog's: $stamps"
echo "package test passed"
