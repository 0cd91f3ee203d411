#!/usr/bin/env bash
# A flood of pointer moves at the real game under its own Xvfb, then a
# window manager's close request: prints how many moves were sent, resident
# memory before, at the end of the flood and 5 s later, and how long the
# game took to end after the close (given up after 120 s, when it is killed).
#   bench/input_flood.sh GAME SEND_CLOSE SECONDS
set -euo pipefail

# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "$0")/../scripts/lib/xvfb.sh"
# shellcheck source=bench/lib/flood.sh
source "$(dirname "$0")/lib/flood.sh"
run_in_own_xvfb "$@"

game=$(realpath "$1")
send_close=$(realpath "$2")
seconds=$3

flood_game "$game"
sleep 2
rss() { awk '/VmRSS/ { print $2 }' "/proc/$pid/status"; }
before=$(rss)

sent=0
end=$((SECONDS + seconds))
while [ "$SECONDS" -lt "$end" ]; do
  awk -v w="$window" 'BEGIN {
    for (i = 0; i < 5000; i++)
      printf "mousemove --window %s %d %d\n", w, 20 + i % 360, 20 + (i * 7) % 360
  }' | xdotool -
  sent=$((sent + 5000))
done
flooded=$(rss)
sleep 5
settled=$(rss)

"$send_close" "$window"
closed=$(date +%s.%N)
delay=$(time_exit "$closed" 120)
echo "moves sent: $sent in ${seconds} s"
echo "resident memory: before $before kB, at the end of the flood $flooded kB, 5 s later $settled kB"
echo "close took: $delay s"
