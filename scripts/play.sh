#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts the game.
# While it installs and builds it shows one line that says what it is doing
# and how far it is; what apt and the compiler say goes to build/play.log,
# which it names when a step fails.
set -euo pipefail
cd "$(dirname "$0")/.."

mkdir -p build
log=$PWD/build/play.log
: >"$log"

# show TEXT: the progress line, written over itself on a terminal; elsewhere
# (a log, a pipe) each step's name is written once, without the counting.
shown=
show() {
  [ "$1" = "$shown" ] && return
  if [ -t 1 ]; then
    printf '\r\033[K%s' "$1"
  elif [ "${1%…*}" != "${shown%…*}" ]; then
    echo "${1%…*}…"
  fi
  shown=$1
}
clear_line() {
  if [ -t 1 ] && [ -n "$shown" ]; then printf '\r\033[K'; fi
  shown=
}

# The share of an install done: apt says how many packages it installs, then
# fetches, unpacks and sets up each one.
install_progress() {
  local line total=0 steps=0 done_
  while IFS= read -r line; do
    if [[ "$line" =~ ^([0-9]+)\ upgraded,\ ([0-9]+)\ newly\ installed, ]]; then
      total=$((BASH_REMATCH[1] + BASH_REMATCH[2]))
    elif [ "$total" -gt 0 ]; then
      case "$line" in
        Get:* | "Unpacking "* | "Setting up "*) steps=$((steps + 1)) ;;
      esac
      done_=$((steps * 100 / (3 * total)))
      show "$1… $((done_ < 99 ? done_ : 99)) %"
    fi
  done
}
# The share of a build done, as make ("[ 63%]") or ninja ("[12/40]") counts it.
build_progress() {
  local line
  while IFS= read -r line; do
    if [[ "$line" =~ ^\[\ *([0-9]+)%\] ]]; then
      show "$1… ${BASH_REMATCH[1]} %"
    elif [[ "$line" =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
      show "$1… $((BASH_REMATCH[1] * 100 / BASH_REMATCH[2])) %"
    fi
  done
}

# step TEXT PROGRESS COMMAND...: runs COMMAND with its output in the log and
# PROGRESS reading it; on failure, says so with the log's last lines and name.
step() {
  local text=$1 progress=$2 status=0
  shift 2
  show "$text…"
  echo "== $*" >>"$log"
  "$@" 2>&1 | tee -a "$log" | "$progress" "$text" || status=$?
  if [ "$status" -ne 0 ]; then
    clear_line
    {
      echo "$text failed. The last lines of what it said:"
      tail -n 15 "$log"
      echo "The whole log: $log"
    } >&2
    exit "$status"
  fi
}

missing=$(scripts/install-deps.sh --missing play)
if [ -n "$missing" ]; then
  # Asked for before the progress line, which would cover sudo's question.
  if [ "$(id -u)" -ne 0 ]; then
    echo "Quindle Golf needs $(wc -l <<<"$missing") packages that are not installed: sudo installs them."
    sudo -v
  fi
  # The counting reads apt's own words, which are English in the C locale.
  step "Installing what Quindle Golf needs" install_progress env LC_ALL=C scripts/install-deps.sh play
fi
# A build folder configures itself again when a CMakeLists.txt changes; only
# a new build folder or a changed preset needs the configure step.
if [ CMakePresets.json -nt build/release/CMakeCache.txt ]; then
  step "Building Quindle Golf" build_progress cmake --preset release
fi
step "Building Quindle Golf" build_progress cmake --build --preset release -j "$(nproc)"
clear_line
# Without a display to open the game says so itself, in one line, and there
# is nothing to start.
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Starting Quindle Golf: press Esc or close its window to quit."
fi
exec build/release/quindle-golf
