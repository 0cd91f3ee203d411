#!/usr/bin/env bash
# What a device that comes while the game rests costs it: the wake-ups a
# second of the game's threads (their context switches) at rest at the tee,
# in the 2.5 s after a new entry in /dev/input (a pad's device node, as the
# kernel makes it), and at rest again after those. Builds side by side, in
# turns, each game in a private X server.
#   bench/device_wake.sh [-s SECONDS] [-r TURNS] GAME...
# Root only: the script runs in a mount namespace of its own whose /dev is
# the system's under an overlay, so that the entries it makes in /dev/input
# are seen by its games alone.
set -euo pipefail
# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "$0")/../scripts/lib/xvfb.sh"
# shellcheck source=bench/lib/turns.sh
source "$(dirname "$0")/lib/turns.sh"

if [ -z "${QUINDLE_OWN_DEV:-}" ]; then
  [ "$(id -u)" -eq 0 ] || { echo "$0: needs root, for a /dev of its own" >&2; exit 2; }
  QUINDLE_OWN_DEV=1 exec unshare --mount --propagation private bash "$0" "$@"
fi

read_turn_arguments "$@"
work=$(mktemp -d)
xpid=
pid=
trap 'stop; umount /dev 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/upper" "$work/work"
mount -t overlay overlay -o "lowerdir=/dev,upperdir=$work/upper,workdir=$work/work" /dev
mkdir -p /dev/input

switches() {
  cat /proc/"$pid"/task/*/status 2>/dev/null |
    awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'
}
# stretch NAME SECONDS: the wake-ups a second over the next SECONDS.
stretch() {
  local w0 t0 w1 t1
  w0=$(switches)
  t0=$(date +%s%N)
  sleep "$2"
  w1=$(switches)
  t1=$(date +%s%N)
  awk -v name="$1" -v build="$build" -v w=$((w1 - w0)) -v t=$((t1 - t0)) \
    'BEGIN { printf "%-14s %-40s %8.1f\n", name, build, w / (t / 1e9) }' | tee -a "$work/lines"
}

turn() {
  build=$1
  start_xvfb
  xpid=$xvfb_pid
  (cd "$(dirname "$1")" && exec "$1") &
  pid=$!
  timeout 10 xdotool search --sync --name '^Quindle Golf$' >/dev/null
  # Settled at the tee, the audio device closed and the hint gone.
  sleep 12
  stretch rest "$seconds"
  : >"/dev/input/event$RANDOM"
  stretch after-device 2.5
  stretch rest-again "$seconds"
  stop
}

printf "%-14s %-40s %8s\n" stretch build wakes/s
play_turns

echo
echo "medians of $turns turns:"
sort -k1,1 -k2,2 "$work/lines" | awk '
  { key = $1 " " $2; keys[key] = 1; values[key] = values[key] " " $3 }
  END {
    for (key in keys) {
      n = split(values[key], a, " ")
      for (i = 2; i <= n; ++i) { v = a[i]; for (j = i - 1; j >= 1 && a[j] + 0 > v + 0; --j) a[j + 1] = a[j]; a[j + 1] = v }
      split(key, k, " ")
      printf "%-14s %-40s %8.1f\n", k[1], k[2], n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
  }' | sort
