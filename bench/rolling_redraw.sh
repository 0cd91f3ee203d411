#!/usr/bin/env bash
# The roll after a stroke from the tee, in a real game under Xvfb, at several
# window sizes, drawn with boxes (the game's own choice where the driver
# offers them) and drawn whole (QUINDLE_FULL_REDRAW=1), in alternating turns
# so that a busy machine weighs on both alike. Each turn starts a private X
# server (3840 x 2160, so that no window reaches past its screen) and one
# game, resizes the window, waits for the picture to settle, swings twice and
# strikes, and reads every frame presented until the ball rests:
#   frames    frames presented from the first that moves the ball to the one
#             that shows it at rest
#   roll s    the time between those two presents (64 frames make 1.07 s at
#             60 a second)
#   fps       frames a second over the roll
#   ms/frame  the game's processor time (all its threads) per frame presented
#   ms/moving the median of the same for each moving frame but the first,
#             which draws the whole window (the club goes)
#   X %       the X server's processor time as a share of one core
#   p50, p99, max   the spacing of the moving frames' presents, milliseconds
#   rest      the time from the last moving frame to the one at rest, which
#             draws the whole window (the club comes back), milliseconds
#   bench/rolling_redraw.sh [-r TURNS] [-l] GAME [WIDTHxHEIGHT...]
# GAME is a built quindle-golf, run in its own folder (where club.bmp is);
# sizes default to 400x400 1000x740 1920x1080 3840x2160. With -l, the turns run
# under stress-ng --cpu 14, started before the first turn and stopped after the
# last. Frames are counted and timed by bench/swap_count.cpp, preloaded into
# every game: the library is taken from SWAP_COUNTER, or from the bench folder
# beside GAME.
set -euo pipefail
# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "$0")/../scripts/lib/xvfb.sh"
# shellcheck source=bench/lib/turns.sh
source "$(dirname "$0")/lib/turns.sh"
xvfb_screen="-screen 0 3840x2160x24"

turns=3
load=false
while getopts "r:l" option; do
  case $option in
    r) turns=$OPTARG ;;
    l) load=true ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { echo "usage: $0 [-r TURNS] [-l] GAME [WIDTHxHEIGHT...]" >&2; exit 2; }
game=$(realpath "$1")
shift
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(400x400 1000x740 1920x1080 3840x2160)
counter=$(frame_counter "$game")

work=$(mktemp -d)
xpid=
pid=
stress=
trap 'stop; [ -z "$stress" ] || kill "$stress" 2>/dev/null || true; rm -rf "$work"' EXIT

presents() {
  wc -l <"$work/times"
}

# turn MODE SIZE: one game in a fresh X server, one roll.
turn() {
  local mode=$1 size=$2 before g0 x0 last count
  : >"$work/times"
  start_xvfb
  xpid=$xvfb_pid
  local full=()
  [ "$mode" = whole ] && full=(QUINDLE_FULL_REDRAW=1)
  (cd "$(dirname "$game")" && exec env "${full[@]}" XDG_STATE_HOME="$work/state-$RANDOM" \
    LD_PRELOAD="$counter" QUINDLE_PRESENT_TIMES="$work/times" "$game") &
  pid=$!
  window=$(timeout 10 xdotool search --sync --name '^Quindle Golf$' | head -n 1)
  sleep 2  # the ball settles at the tee
  xdotool windowsize "$window" "${size%x*}" "${size#*x}"
  sleep 1
  for step in 1 2; do
    xdotool mousemove --window "$window" 200 200 mousedown 1 \
      mousemove --window "$window" 200 250 mouseup 1
    sleep 0.3
    [ "$step" = 1 ] || break
  done
  before=$(presents)
  g0=$(cpu_ns "$pid")
  x0=$(cpu_ns "$xpid")
  # The strike; the roll's frames follow until one shows the ball at rest
  # and the game stops presenting.
  xdotool mousemove --window "$window" 200 200 mousedown 1 \
    mousemove --window "$window" 200 250 mouseup 1
  last=-1
  count=$(presents)
  for _ in $(seq 100); do
    sleep 0.25
    count=$(presents)
    [ "$count" -gt "$before" ] && [ "$count" = "$last" ] && break
    last=$count
  done
  local g1 x1
  g1=$(cpu_ns "$pid")
  x1=$(cpu_ns "$xpid")
  tail -n +"$((before + 1))" "$work/times" | awk -v mode="$mode" -v size="$size" \
      -v g=$((g1 - g0)) -v x=$((x1 - x0)) '
    { t[NR] = $1; c[NR] = $2 }
    END {
      n = NR
      if (n < 3) { printf "%-9s %-6s no roll\n", size, mode; exit }
      roll = (t[n] - t[1]) / 1e9
      # The spacing of the moving frames, sorted, and the rest frame'"'"'s own.
      m = n - 2
      for (i = 1; i <= m; ++i) gap[i] = (t[i + 1] - t[i]) / 1e6
      rest = (t[n] - t[n - 1]) / 1e6
      for (i = 2; i <= n - 1; ++i) cpu[i - 1] = (c[i] - c[i - 1]) / 1e6
      k = n - 2
      for (i = 2; i <= k; ++i) { v = cpu[i]; for (j = i - 1; j >= 1 && cpu[j] > v; --j) cpu[j + 1] = cpu[j]; cpu[j + 1] = v }
      for (i = 2; i <= m; ++i) { v = gap[i]; for (j = i - 1; j >= 1 && gap[j] > v; --j) gap[j + 1] = gap[j]; gap[j + 1] = v }
      # The processor times run from the strike to the last reading, a
      # quarter of a second or so after the roll: the X server share is over
      # the roll and what little follows it.
      printf "%-9s %-6s %6d %7.3f %6.1f %8.2f %9.2f %6.1f %6.2f %6.2f %6.2f %6.2f\n", size, mode, n,
        roll, (n - 1) / roll, g / n / 1e6, cpu[int((k + 1) / 2)], 100 * x / 1e9 / (roll + 0.25),
        gap[int((m + 1) / 2)],
        gap[int(m * 0.99 + 0.999)], gap[m], rest
    }' | tee -a "$work/lines"
  stop
}

if $load; then
  stress-ng --cpu 14 --quiet &
  stress=$!
  sleep 2
fi
printf "%-9s %-6s %6s %7s %6s %8s %9s %6s %6s %6s %6s %6s\n" size mode frames "roll s" fps ms/frame \
  ms/moving "X %" p50 p99 max rest
for ((round = 1; round <= turns; ++round)); do
  for size in "${sizes[@]}"; do
    # Alternating which goes first, so that neither always follows the other.
    if ((round % 2)); then modes=(boxes whole); else modes=(whole boxes); fi
    for mode in "${modes[@]}"; do
      turn "$mode" "$size"
    done
  done
done
if [ -n "$stress" ]; then
  kill "$stress"
  wait "$stress" 2>/dev/null || true
  stress=
fi

echo
echo "medians of $turns turns:"
awk '$3 != "no"' "$work/lines" | sort -k1,1 -k2,2 | awk '
  function median(list,   n, a, i, j, v) {
    n = split(list, a, " ")
    for (i = 2; i <= n; ++i) { v = a[i]; for (j = i - 1; j >= 1 && a[j] + 0 > v + 0; --j) a[j + 1] = a[j]; a[j + 1] = v }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  { key = $1 " " $2; if (!(key in keys)) order[++k] = key; keys[key] = 1
    for (c = 3; c <= 12; ++c) values[key, c] = values[key, c] " " $c }
  END {
    for (i = 1; i <= k; ++i) {
      key = order[i]; split(key, s, " ")
      printf "%-9s %-6s %6d %7.3f %6.1f %8.2f %9.2f %6.1f %6.2f %6.2f %6.2f %6.2f\n", s[1], s[2],
        median(values[key, 3]), median(values[key, 4]), median(values[key, 5]),
        median(values[key, 6]), median(values[key, 7]), median(values[key, 8]),
        median(values[key, 9]), median(values[key, 10]), median(values[key, 11]),
        median(values[key, 12])
    }
  }'
