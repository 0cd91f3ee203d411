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
#   stop_xvfb              ends that server and waits until it has gone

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
  trap stop_xvfb EXIT
  local status=0
  "$@" || status=$?
  exit "$status"
}

run_in_own_xvfb() {
  in_own_xvfb && return 0
  export QUINDLE_IN_XVFB=1
  xvfb_exec bash "$xvfb_script" "$@"
}

# -noreset: an X server resets when its last client leaves and refuses
# connections meanwhile, so a game started just after another one ended
# could find no display. The server gets SIGKILL when the shell that started
# it ends, however it ends (a test killed at its time limit), so none is left
# behind.
start_xvfb() {
  local display_file number=""
  display_file=$(mktemp)
  # shellcheck disable=SC2086  # the screen option is several words
  setpriv --pdeathsig KILL Xvfb -displayfd 3 $xvfb_screen -nolisten tcp -noreset \
    3>"$display_file" 2>/dev/null &
  # shellcheck disable=SC2034  # read by the sourcing script
  xvfb_pid=$!
  for _ in $(seq 200); do
    number=$(cat "$display_file")
    [ -n "$number" ] && break
    sleep 0.1
  done
  rm -f "$display_file"
  if [ -z "$number" ]; then
    stop_xvfb
    echo "Xvfb did not start within 20 s" >&2
    return 1
  fi
  export DISPLAY=:$number
  # No session bus serves a private server, and without an address of one
  # libdbus (which SDL starts with the window system) forks to start one
  # through X; in a sanitizer build the child can wait for ever for an
  # allocator lock that another of the game's threads held at the fork,
  # and the game for the child, before its window. An address that cannot
  # be is refused at once.
  export DBUS_SESSION_BUS_ADDRESS=unix:path=/dev/null/no-session-bus
}

# stop_xvfb: ends the server that start_xvfb started and waits for it.
stop_xvfb() {
  kill "$xvfb_pid" 2>/dev/null || return 0
  wait "$xvfb_pid" 2>/dev/null || true
}
