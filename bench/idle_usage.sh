#!/usr/bin/env bash
# Whole builds of the game side by side under Xvfb, in turns, so that a busy
# machine weighs on each alike. Each turn starts a private X server and one
# game, and measures three stretches in it:
#   idle     the ball at rest at the tee, no input, for SECONDS (from 12 s
#            after the start, once the help hint has gone)
#   rolling  the first 0.8 s of the ball's roll after a stroke from the tee
#   taps     a left-arrow tap ten times a second, for SECONDS
# For each: the game's and the X server's processor time as a share of one
# core, the frames presented a second, the game's processor time per frame
# presented, the game's resident memory at the end of the stretch, and the
# wake-ups a second of the game's own threads (their context switches).
#   bench/idle_usage.sh [-s SECONDS] [-r TURNS] GAME...
# GAME is a built quindle-golf; it runs in its own folder, where club.bmp is.
# Frames are counted by bench/swap_count.cpp, preloaded into every game: the
# library is taken from SWAP_COUNTER, or from the bench folder beside the
# first GAME. LP_NUM_THREADS, when set, overrides the renderer threads that
# the game chooses itself.
set -euo pipefail
# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "$0")/../scripts/lib/xvfb.sh"
# shellcheck source=bench/lib/turns.sh
source "$(dirname "$0")/lib/turns.sh"

read_turn_arguments "$@"
counter=$(frame_counter "${games[0]}")
work=$(mktemp -d)
xpid=
pid=
trap 'stop; rm -rf "$work"' EXIT

presented() {
  stat -c %s "$work/swaps"
}
# Context switches of every thread of the game, each the end of a sleep or
# of a turn on the processor.
switches() {
  cat /proc/"$pid"/task/*/status 2>/dev/null |
    awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'
}
now_ns() {
  date +%s%N
}
# Readings at the start of a stretch.
begin() {
  t0=$(now_ns)
  g0=$(cpu_ns "$pid")
  x0=$(cpu_ns "$xpid")
  f0=$(presented)
  w0=$(switches)
}
# end NAME: the stretch's figures as one line.
end() {
  local t1 g1 x1 f1 w1 rss
  t1=$(now_ns)
  g1=$(cpu_ns "$pid")
  x1=$(cpu_ns "$xpid")
  f1=$(presented)
  w1=$(switches)
  rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status")
  awk -v build="$build" -v name="$1" -v t=$((t1 - t0)) -v g=$((g1 - g0)) -v x=$((x1 - x0)) \
      -v f=$((f1 - f0)) -v rss="$rss" -v w=$((w1 - w0)) 'BEGIN {
    printf "%-8s %-40s %7.3f %7.2f %8.1f %9s %8.1f %8.1f\n", name, build, 100 * g / t, 100 * x / t,
      f / (t / 1e9), (f > 0 ? sprintf("%.2f", g / f / 1e6) : "-"), rss / 1024, w / (t / 1e9)
  }' | tee -a "$work/lines"
}

# turn GAME: one game in a fresh X server, its three stretches.
turn() {
  build=$1
  : >"$work/swaps"
  start_xvfb
  xpid=$xvfb_pid
  (cd "$(dirname "$1")" && LD_PRELOAD="$counter" QUINDLE_SWAP_LOG="$work/swaps" exec "$1") &
  pid=$!
  window=$(timeout 10 xdotool search --sync --name '^Quindle Golf$' | head -n 1)
  # The window opens, the ball settles at the tee, a game that closes its
  # audio device when still has done so, and the hint has gone (10 s).
  sleep 12

  begin
  sleep "$seconds"
  end idle

  # Two swing steps down and the strike: the ball rolls for about a second.
  for _ in 1 2 3; do
    xdotool mousemove --window "$window" 200 200 mousedown 1 \
      mousemove --window "$window" 200 250 mouseup 1
    sleep 0.2
  done
  begin
  sleep 0.8
  end rolling
  sleep 3

  begin
  xdotool key --window "$window" --repeat $((seconds * 10)) --repeat-delay 88 Left
  end taps
  stop
}

printf "%-8s %-40s %7s %7s %8s %9s %8s %8s\n" stretch build "game %" "X %" frames/s \
  "ms/frame" "RSS MiB" wakes/s
play_turns

echo
echo "medians of $turns turns:"
sort -k1,1 -k2,2 "$work/lines" | awk '
  function median(list,   n, a, i, j, v) {
    n = split(list, a, " ")
    for (i = 2; i <= n; ++i) { v = a[i]; for (j = i - 1; j >= 1 && a[j] + 0 > v + 0; --j) a[j + 1] = a[j]; a[j + 1] = v }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  { key = $1 " " $2; keys[key] = 1; for (c = 3; c <= 8; ++c) values[key, c] = values[key, c] " " $c }
  END {
    for (key in keys) {
      split(key, k, " ")
      printf "%-8s %-40s %7.3f %7.2f %8.1f %9s %8.1f %8.1f\n", k[1], k[2], median(values[key, 3]),
        median(values[key, 4]), median(values[key, 5]),
        (values[key, 6] ~ /-/ ? "-" : sprintf("%.2f", median(values[key, 6]))), median(values[key, 7]),
        median(values[key, 8])
    }
  }' | sort
