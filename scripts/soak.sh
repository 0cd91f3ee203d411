#!/usr/bin/env bash
# Soak run: starts the real program under its own X server and drives it with
# random input for SECONDS seconds (arrow taps and holds, press-and-move
# gestures, stray right clicks, other keys, resizes down to the least size X
# allows), dismissing every "Winner" box, then closes the window as a window
# manager does. Fails unless the program exits with status 0 (a sanitizer
# build's report, a leak too, makes it 1), no "OpenGL Error" box appeared and
# its resident memory stayed flat after the warm-up (not judged in a
# sanitizer build).
#   scripts/soak.sh SECONDS [BUILD_DIR]
# Environment: SOAK_SEED (default 1) replays a run; SOAK_RSS_LIMIT_KB
# (default 1024) is the growth allowed; SOAK_LOG keeps the log in that folder.
set -euo pipefail

# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "$0")/lib/xvfb.sh"
# shellcheck source=scripts/lib/sanitizers.sh
source "$(dirname "$0")/lib/sanitizers.sh"
if ! in_own_xvfb; then
  seconds=${1:?usage: scripts/soak.sh SECONDS [BUILD_DIR]}
  build=$(cd "${2:-build/test}" && pwd)
  run_in_own_xvfb "$seconds" "$build"
fi

seconds=$1
build=$2
seed=${SOAK_SEED:-1}
# A reading at 400 x 400 holds one more or one fewer of the renderer's
# 400 x 400 buffers (625 kB) from one run to another, as it keeps or hands
# them back: a run's readings step by that much up or down and stay. The limit
# lets one step by and still stops a leak of 20 kB a second.
rss_limit_kb=${SOAK_RSS_LIMIT_KB:-1024}
warmup=10
log=${SOAK_LOG:-$(mktemp -d "${TMPDIR:-/tmp}/quindle-soak.XXXXXX")}
mkdir -p "$log"

fail() {
  echo "soak: FAIL: $*" >&2
  echo "soak: log in $log" >&2
  exit 1
}

# The game reads its club picture from the working directory. The allocator
# hands every large freed block back to the system at once, so that resident
# memory follows what is in use rather than what the allocator keeps: the
# renderer's buffers come and go with each resize.
cd "$build"
# The best round of the soak's wins is kept beside its log, not in the user's own.
export XDG_STATE_HOME=$log/state
# A sanitizer build runs as the sanitizer tests do, with Mesa kept loaded so
# that its leaks are named and suppressed; its allocator holds freed memory
# back, so its resident memory says nothing about the game's.
sanitized=false
sanitizer_build ./quindle-golf && sanitized=true
(
  if $sanitized; then sanitizer_environment "$build"; fi
  GLIBC_TUNABLES=glibc.malloc.mmap_threshold=65536:glibc.malloc.trim_threshold=65536 \
    exec ./quindle-golf >"$log/program.out" 2>&1
) &
game=$!

window=""
for _ in $(seq 100); do
  window=$(xdotool search --pid "$game" --name "Quindle Golf" 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  kill -0 "$game" 2>/dev/null || fail "the program ended before its window appeared"
  sleep 0.1
done
[ -n "$window" ] || fail "no window titled Quindle Golf"
xdotool windowfocus "$window" 2>/dev/null || true

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$game/status"; }

# The id of the top-level window whose name is the given caption, if any.
# SDL's message box names itself in UTF-8, which xdotool search does not read.
# A window that goes away while xwininfo walks the tree (the game's own, as
# it ends) makes xwininfo fail: there is no box to find then.
box() {
  { xwininfo -root -tree 2>/dev/null || true; } |
    awk -v name="\"$1\":" 'index($0, name) { print $1; exit }'
}

wins=0
handle_boxes() {
  local id
  id=$(box "OpenGL Error")
  [ -z "$id" ] || fail "an \"OpenGL Error\" box appeared"
  id=$(box "Winner")
  if [ -n "$id" ]; then
    wins=$((wins + 1))
    xdotool key --window "$id" Return 2>/dev/null || true
    # With no window manager, nothing gives the focus back to the game.
    xdotool windowfocus "$window" 2>/dev/null || true
  fi
}

# Random numbers from bash's generator, fixed by the seed. pick sets r rather
# than printing: a command substitution's subshell would reseed the generator.
RANDOM=$seed
pick() { r=$((RANDOM % $1)); }

arrows=(Left Right Up Down)
# Keys that do nothing in the game (Escape closes it).
others=(a z space Return BackSpace Tab shift ctrl F1 1)
# X has no window of height 0 (xdotool takes a 0 to mean "unchanged"): a
# height of 1 is the nearest a window can come to it.
sizes=("400 400" "640 480" "200 300" "400 1" "1 1" "800 600" "300 1" "400 400")
width=400
height=400

resize() {
  width=$1
  height=$2
  xdotool windowsize "$window" "$width" "$height"
}

# A point inside the window, in x and y.
pick_point() {
  pick "$width"
  x=$r
  pick "$height"
  y=$r
}

# A press inside the window, then one move up or down (or sideways) by up to
# 40 pixels, then the release: one swing step or the stroke.
gesture() {
  local x y
  pick_point
  pick 81
  xdotool mousemove --window "$window" "$x" "$y" mousedown 1 \
    mousemove --window "$window" "$x" $((y + r - 40)) mouseup 1
}

act() {
  local x y arrow
  pick 10
  case $r in
    0 | 1)
      pick 4
      xdotool key --delay 30 "${arrows[$r]}"
      ;;
    2)
      # Held for up to 2 s: longer than about 0.65 s auto-repeats.
      pick 4
      arrow=${arrows[$r]}
      pick 20
      xdotool keydown "$arrow"
      sleep "$((r / 10)).$((r % 10))"
      xdotool keyup "$arrow"
      ;;
    3 | 4 | 5) gesture ;;
    6)
      pick_point
      xdotool mousemove --window "$window" "$x" "$y" click 3
      ;;
    7)
      pick ${#others[@]}
      xdotool key --delay 30 "${others[$r]}"
      ;;
    8)
      pick ${#sizes[@]}
      # shellcheck disable=SC2086  # the size is two words
      resize ${sizes[$r]}
      ;;
    9)
      pick 10
      sleep "0.$r"
      ;;
  esac
}

# Warm-up: the largest window size and a first stroke, so that buffers and
# caches that the run will need have grown before the first reading; then the
# help shown once at every size of the run, as the text's first drawing at a
# size makes the font's and the renderer's caches for it once and for all.
resize 800 600
for _ in 1 2 3; do gesture; sleep 0.2; done
for size in "${sizes[@]}"; do
  # shellcheck disable=SC2086  # the size is two words
  resize $size
  xdotool key --window "$window" F1
  sleep 0.3
  xdotool key --window "$window" F1
  sleep 0.2
done

# The renderer's buffers follow the window's size, so the readings that judge
# growth are all taken at the start size, every 10 s after the warm-up.
checkpoint() {
  resize 400 400
  sleep 0.5
  handle_boxes
  echo "$((SECONDS - start)) $(rss_kb)" >>"$log/rss.txt"
}

start=$SECONDS
: >"$log/rss.txt"
next_checkpoint=$((start + warmup))
while [ $((SECONDS - start)) -lt "$seconds" ]; do
  kill -0 "$game" 2>/dev/null || fail "the program ended during the run"
  if [ "$SECONDS" -ge "$next_checkpoint" ]; then
    checkpoint
    next_checkpoint=$((next_checkpoint + 10))
  fi
  handle_boxes
  act
done
checkpoint
# One reading wanders by a few hundred kB with the renderer's buffers, so a
# run with four readings or more is judged from the mean of its first two to
# the mean of its last two: a steady leak still shows in full between them.
# mean_kb first|last: the mean of that end's readings.
mean_kb() {
  awk -v end="$1" '{ kb[NR] = $2 }
    END {
      take = NR >= 4 ? 2 : 1
      from = end == "first" ? 1 : NR - take + 1
      for (i = from; i < from + take; i++) sum += kb[i]
      print int(sum / take)
    }' "$log/rss.txt"
}
baseline=$(mean_kb first)
final=$(mean_kb last)
peak=$(awk '$2 > max { max = $2 } END { print max }' "$log/rss.txt")

# Close like a window manager's close button; a box still up would hold the
# close request until it is dismissed.
./tools/send_close "$window"
status=""
for _ in $(seq 100); do
  handle_boxes
  if ! kill -0 "$game" 2>/dev/null; then
    set +e
    wait "$game"
    status=$?
    set -e
    break
  fi
  sleep 0.1
done
if [ -z "$status" ]; then
  kill "$game"
  fail "the program did not end within 10 s of the close request"
fi

grep -q "OpenGL Error" "$log/program.out" && fail "the program reported an OpenGL error"
echo "soak: seed $seed, $seconds s of input, $wins win boxes dismissed"
echo "soak: resident memory at 400 x 400: ${baseline} kB at the first readings from" \
  "${warmup} s, ${final} kB at the last, peak ${peak} kB: growth $((final - baseline)) kB"
echo "soak: exit status $status"
[ "$status" -eq 0 ] || fail "exit status $status: $(tail -n 20 "$log/program.out")"
$sanitized || [ $((final - baseline)) -le "$rss_limit_kb" ] ||
  fail "resident memory grew by $((final - baseline)) kB after the warm-up (limit $rss_limit_kb kB)"
