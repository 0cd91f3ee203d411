#!/usr/bin/env bash
# Builds the Debian package build/package/quindle-golf_VERSION_ARCH.deb with
# CPack: a release build with Debian's hardening flags, the program in
# /usr/games and its data in /usr/share/quindle-golf. Prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
# CPack stages the package's folders with the builder's umask, and the
# package installs them with those modes: under umask 077 no player could
# enter /usr/share/quindle-golf. Folders 0755 and files 0644 or 0755,
# whatever the caller's umask.
umask 022

scripts/install-deps.sh package >&2

# Every time stamp in the package is the source's own, so that one source
# builds to the same bytes anywhere: the last commit's time, or the newest
# changelog entry's where this folder is not a git clone (a source archive).
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$PWD" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  else
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l docs/changelog -S Timestamp)
  fi
fi
export SOURCE_DATE_EPOCH

build=build/package
# The compiler and linker flags Debian builds its packages with, every
# hardening feature on; they change no floating-point result (scripts/test.sh
# plays the golden round and the stroke sweep built with them).
# shellcheck source=scripts/lib/debian-flags.sh
source scripts/lib/debian-flags.sh
use_debian_build_flags
# Flags are read when a build folder is first configured.
rm -f "$build/CMakeCache.txt"
cmake --preset package >/dev/null
cmake --build --preset package -j "$(nproc)" >/dev/null
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$PWD/$build"/quindle-golf_*.deb
