# shellcheck shell=bash
# Sourced, before any cd, by the benchmarks that flood the game with input
# inside their own X server and then time its end after a close request:
#   source "$(dirname "$0")/lib/flood.sh"
#
#   flood_game GAME          starts the game in the background from its own
#                            folder (where club.bmp is), which becomes the
#                            script's folder too; sets pid and window
#   time_exit SINCE LIMIT    waits up to LIMIT seconds for the game to end and
#                            kills it if it has not; prints the seconds from
#                            SINCE (a `date +%s.%N` reading) to its end, or
#                            "more than LIMIT"

flood_game() {
  cd "$(dirname "$1")" || return
  "$1" 2>/dev/null &
  pid=$!
  # shellcheck disable=SC2034  # read by the sourcing script
  window=$(timeout 10 xdotool search --sync --name '^Quindle Golf$' | head -n 1)
}

time_exit() {
  local ended
  for _ in $(seq $(($2 * 20))); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  ended=$(date +%s.%N)
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    echo "more than $2"
  else
    awk -v a="$ended" -v b="$1" 'BEGIN { printf "%.3f", a - b }'
  fi
}
