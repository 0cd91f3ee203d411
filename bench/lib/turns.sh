# shellcheck shell=bash
# Sourced by the benchmarks that run the game in turns, each turn a private X
# server and one game whose frames bench/swap_count.cpp counts. The sourcing
# script keeps the turn's game in pid and its X server in xpid (empty between
# turns).
#   read_turn_arguments [-s SECONDS] [-r TURNS] GAME...
#                        sets seconds (10 unless given), turns (3) and games
#                        (the games' full paths); a wrong call ends the script
#   play_turns           the sourcing script's turn GAME for each of the
#                        games, turns times over, interleaved
#   frame_counter GAME   prints the counting library's path: SWAP_COUNTER, or
#                        the bench folder beside GAME; fails when it is missing
#   cpu_ns PID           processor time of all the process's threads,
#                        nanoseconds
#   stop                 ends the turn's game and X server

# The variables it sets are the sourcing script's.
# shellcheck disable=SC2034
read_turn_arguments() {
  seconds=10
  turns=3
  local option OPTIND=1 game
  while getopts "s:r:" option; do
    case $option in
      s) seconds=$OPTARG ;;
      r) turns=$OPTARG ;;
      *) exit 2 ;;
    esac
  done
  shift $((OPTIND - 1))
  [ $# -ge 1 ] || { echo "usage: $0 [-s SECONDS] [-r TURNS] GAME..." >&2; exit 2; }
  games=()
  for game in "$@"; do
    games+=("$(realpath "$game")")
  done
}

play_turns() {
  local round game
  for ((round = 1; round <= turns; ++round)); do
    for game in "${games[@]}"; do
      turn "$game"
    done
  done
}

frame_counter() {
  local counter
  counter=$(realpath -m "${SWAP_COUNTER:-$(dirname "$1")/bench/libswap_count.so}")
  [ -f "$counter" ] || { echo "no frame counter at $counter: build the benchmarks" >&2; return 2; }
  echo "$counter"
}

cpu_ns() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%.0f", n }'
}

stop() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true; fi
  if [ -n "$xpid" ]; then kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null || true; fi
  pid=
  xpid=
}
