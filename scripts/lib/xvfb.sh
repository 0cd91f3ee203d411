# shellcheck shell=bash
# Sourced, before any cd, by the scripts and end-to-end tests that need an X
# server of their own, by its path from the sourcing script:
#   source "$(dirname "$0")/lib/xvfb.sh"        # from scripts/
#
#   in_own_xvfb            true inside the server that run_in_own_xvfb started
#   run_in_own_xvfb ARGS   starts a private Xvfb (one 1024 x 768 screen, 24 bits)
#                          and runs the sourcing script again inside it with ARGS,
#                          ending with its status; inside that server it returns
#   xvfb_exec COMMAND      runs a command in a private Xvfb and exits with its status,
#                          ending the server
#   start_xvfb             starts a private Xvfb in the background, for a script
#                          that needs the server's own process (to measure it,
#                          or a fresh server per run): sets DISPLAY and xvfb_pid

xvfb_screen="-screen 0 1024x768x24"
# The sourcing script, found again wherever it has changed directory to.
# Sourced by a shell that runs no script file (bash -c), there is none, and
# only xvfb_exec and start_xvfb serve.
xvfb_script=$(realpath "$0" 2>/dev/null || true)

in_own_xvfb() {
  [ -n "${QUINDLE_IN_XVFB:-}" ]
}

# The server chooses its own free display (-displayfd): xvfb-run -a picks a
# number by looking for lock files, and two tests starting at once could both
# pick it, the second then running against the first one's server.
xvfb_exec() {
  start_xvfb || exit 1
  trap 'kill "$xvfb_pid" 2>/dev/null' EXIT
  local status=0
  "$@" || status=$?
  exit "$status"
}

run_in_own_xvfb() {
  in_own_xvfb && return 0
  export QUINDLE_IN_XVFB=1
  xvfb_exec bash "$xvfb_script" "$@"
}

start_xvfb() {
  local display_file number=""
  display_file=$(mktemp)
  # shellcheck disable=SC2086  # the screen option is several words
  Xvfb -displayfd 3 $xvfb_screen -nolisten tcp 3>"$display_file" 2>/dev/null &
  # shellcheck disable=SC2034  # read by the sourcing script
  xvfb_pid=$!
  for _ in $(seq 200); do
    number=$(cat "$display_file")
    [ -n "$number" ] && break
    sleep 0.1
  done
  rm -f "$display_file"
  [ -n "$number" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=:$number
}
