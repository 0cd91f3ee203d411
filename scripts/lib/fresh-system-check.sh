#!/usr/bin/env bash
# The part of scripts/check-package-fresh.sh that runs, as root, on the
# pristine Debian 12 it is given, in a folder that holds the package alone.
# It installs the package with apt and nothing else (no Recommends), checks
# that the program and every library it links are there, and starts it on
# SDL's offscreen driver (EGL, no X server). Only then does it install an X
# server and what the check needs to look at a screen, starts the game as a
# user who is not root and checks that its window is drawn; and it checks
# that every packaged file the drawing game has open came with the package,
# not with the X server or the tools.
#   bash fresh-system-check.sh   (in a folder with quindle-golf_*.deb and xvfb.sh)
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive

fail() { echo "FAIL: $*" >&2; exit 1; }
packages() { dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" { print $2 }' | sort; }

debs=(./quindle-golf_*.deb)
[ -f "${debs[0]}" ] || fail "no quindle-golf_*.deb in $PWD"
deb=${debs[0]}

echo "== the package alone: apt-get install --no-install-recommends $deb"
packages >/tmp/before-package
apt-get update -q >/tmp/apt.log 2>&1 || fail "apt-get update: $(tail -n 20 /tmp/apt.log)"
apt-get install -y -q --no-install-recommends "$deb" >>/tmp/apt.log 2>&1 ||
  fail "installing the package: $(tail -n 20 /tmp/apt.log)"
packages >/tmp/with-package
echo "apt installed $(comm -13 /tmp/before-package /tmp/with-package | wc -l) packages with it"
# apt's own words for the download and the disk space.
grep -E '^(Need to get|After this operation)' /tmp/apt.log || true

program=/usr/games/quindle-golf
[ "$("$program" --version)" = "quindle-golf $(dpkg-deb --field "$deb" Version)" ] ||
  fail "$program --version says: $("$program" --version 2>&1)"
for linked in "$program" /usr/libexec/quindle-golf/quindle-golf-window; do
  unresolved=$(ldd "$linked" | grep 'not found' || true)
  [ -z "$unresolved" ] || fail "libraries $linked links are missing: $unresolved"
done

useradd --create-home player
as_player() { runuser -u player -- env HOME=/home/player "$@"; }

# The offscreen driver makes its OpenGL context with EGL, which SDL opens
# itself: a game that starts there and keeps running until it is stopped has
# everything EGL needs.
echo "== the game on SDL's offscreen driver, without an X server"
status=0
as_player env SDL_VIDEODRIVER=offscreen timeout 5 "$program" >/tmp/offscreen.log 2>&1 || status=$?
[ "$status" -eq 124 ] || fail "on the offscreen driver the game ended with status $status: $(cat /tmp/offscreen.log)"

echo "== an X server and the tools to look at it, installed only now"
apt-get install -y -q --no-install-recommends xvfb xauth x11-utils imagemagick >>/tmp/apt.log 2>&1 ||
  fail "installing the X server: $(tail -n 20 /tmp/apt.log)"
packages >/tmp/with-tools

cat >/tmp/play.sh <<'EOF'
#!/usr/bin/env bash
# Inside the player's X server: starts the game, waits for its window and
# for it to be drawn, and keeps the list of files the drawing game has open.
set -euo pipefail
cd "$HOME"
/usr/games/quindle-golf >game.log 2>&1 &
game=$!
for _ in $(seq 100); do
  xwininfo -name "Quindle Golf" >window 2>/dev/null && break
  kill -0 "$game" 2>/dev/null || { echo "the game ended: $(cat game.log)"; exit 1; }
  sleep 0.2
done
[ -s window ] || { echo "no window named Quindle Golf"; exit 1; }
# The course's greens fill much of the window once the first frame is drawn.
green=0
for _ in $(seq 100); do
  import -window root shot.png
  green=$(convert shot.png -depth 8 txt:- | awk -F'[(),]' 'NR > 1 && $3 < 40 && $4 > 150 && $5 < 40 { n++ } END { print n + 0 }')
  [ "$green" -gt 5000 ] && break
  sleep 0.2
done
awk '$6 ~ /^\// { print $6 }' "/proc/$game/maps" | sort -u >mapped
kill "$game"
wait "$game" || true
echo "green pixels: $green; $(grep -E 'Absolute|Width|Height' window | tr -s ' ' | tr '\n' ';')"
[ "$green" -gt 5000 ] || { echo "the window is not drawn: $(cat game.log)"; exit 1; }
EOF
chmod 755 /tmp/play.sh

echo "== the game under Xvfb, started by the user player"
install -m 644 xvfb.sh /tmp/xvfb.sh
# shellcheck disable=SC2016  # expanded by the player's shell
as_player bash -c 'source /tmp/xvfb.sh && xvfb_exec /tmp/play.sh' || fail "the game under Xvfb"

# Every file the game had open that a package owns comes from a package that
# was there before the X server and the tools (on a merged /usr, dpkg may
# know a library by its /lib path).
owner() {
  dpkg-query -S "$1" 2>/dev/null || { [[ $1 == /usr/lib/* ]] && dpkg-query -S "${1#/usr}" 2>/dev/null; } || true
}
late=()
while IFS= read -r file; do
  for package in $(owner "$file" | sed 's/: .*//; s/, / /g; s/:[a-z0-9_]*//g'); do
    grep -qx "$package" /tmp/with-package || late+=("$package ($file)")
  done
done </home/player/mapped
[ ${#late[@]} -eq 0 ] || fail "the drawing game has files open from packages that came after it: ${late[*]}"
echo "the drawing game had $(wc -l </home/player/mapped) files open; every packaged one came with the package"
echo "fresh-system check passed"
