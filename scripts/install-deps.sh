#!/usr/bin/env bash
# Installs the Debian packages that building, playing or testing the game needs,
# asking apt only for the ones that are missing.
#   scripts/install-deps.sh play      what building and running the game needs
#   scripts/install-deps.sh package   that, plus what making the Debian package needs
#   scripts/install-deps.sh test      all that, plus the test, benchmark and fuzzing tools
#   scripts/install-deps.sh bench     all that, plus the load that the loaded benchmarks run beside
# With --missing first, it only prints the packages it would install, one a line.
set -euo pipefail

list_only=
if [ "${1:-}" = --missing ]; then
  list_only=1
  shift
fi

play_packages=(
  g++ cmake make pkg-config
  libsdl2-dev libgl-dev libglu1-mesa-dev libegl-dev libx11-dev
  libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  libsdl2-ttf-dev libfontconfig-dev fonts-dejavu-core
  libpng-dev
  libtomlplusplus-dev
)
# dpkg-shlibdeps and dpkg-buildflags; CPack finds the programs with file. The
# package's and the suite's presets build with Ninja, which starts every
# folder's files at once where Make waits for the folders below to be built.
package_packages=(
  dpkg-dev file ninja-build
)
# The package test builds from two git clones of the checkout.
test_packages=(
  git libgtest-dev libbenchmark-dev
  xvfb xauth xfonts-base xdotool x11-utils imagemagick openbox
  clang libclang-rt-dev clang-format
  desktop-file-utils appstream man-db lintian mandoc shellcheck
  sox
)
# bench/rolling_redraw.sh -l runs the game beside stress-ng.
bench_packages=(
  stress-ng
)

case "${1:-play}" in
  play) wanted=("${play_packages[@]}") ;;
  package) wanted=("${play_packages[@]}" "${package_packages[@]}") ;;
  test) wanted=("${play_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
  bench) wanted=("${play_packages[@]}" "${package_packages[@]}" "${test_packages[@]}"
                 "${bench_packages[@]}") ;;
  *) echo "usage: $0 [play|package|test|bench]" >&2; exit 2 ;;
esac

# One question to dpkg for all of them keeps a start with nothing to install quick.
installed=" $(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${wanted[@]}" 2>/dev/null |
  awk '$1 == "ii" { printf "%s ", $2 }' || true)"
missing=()
for package in "${wanted[@]}"; do
  [[ "$installed" == *" $package "* ]] || missing+=("$package")
done
if [ -n "$list_only" ]; then
  [ ${#missing[@]} -eq 0 ] || printf '%s\n' "${missing[@]}"
  exit 0
fi
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
