#!/usr/bin/env bash
# The real program under Xvfb, played with xdotool: the ball drops and
# settles, the course is seen from behind it, a mouse stroke moves it, the
# club comes back at the resting ball, arrow releases turn the view, and the
# window closes like a window manager would close it.
#   tests/e2e/play_test.sh GAME SEND_CLOSE [SHOTS_DIR]
set -euo pipefail

if [ -z "${QUINDLE_IN_XVFB:-}" ]; then
  QUINDLE_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

game=$(realpath "$1")
send_close=$(realpath "$2")
shots=$(realpath "${3:-$(mktemp -d)}")
mkdir -p "$shots"
cd "$(dirname "$game")"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

LP_NUM_THREADS=2 "$game" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=$(timeout 10 xdotool search --sync --name '^Quindle Golf$' | head -n 1) ||
  fail "no game window"
xdotool windowfocus --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
[ "$WIDTH" = 400 ] && [ "$HEIGHT" = 400 ] || fail "window is ${WIDTH}x$HEIGHT"

# shot NAME: the screen, kept in the shots folder.
shot() {
  import -window root "$shots/$1.png"
}
# colour NAME X Y: "r,g,b" of a pixel of the window, from the top-left corner.
colour() {
  convert "$shots/$1.png" -crop "1x1+$((X + $2))+$((Y + $3))" -depth 8 \
    -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:
}
# near R,G,B R,G,B: within 3 per channel.
near() {
  local IFS=,
  read -r r1 g1 b1 <<<"$1"
  read -r r2 g2 b2 <<<"$2"
  for d in $((r1 - r2)) $((g1 - g2)) $((b1 - b2)); do
    [ "${d#-}" -le 3 ] || return 1
  done
}
# expect SHOT X Y R,G,B WHAT
expect() {
  local got
  got=$(colour "$1" "$2" "$3")
  near "$got" "$4" || fail "$5: pixel ($2, $3) of $1 is $got, not $4"
}
# grey_pixels SHOT: pixels of the window in the club head's greys, which
# nothing else on the course has.
grey_pixels() {
  convert "$shots/$1.png" -crop "${WIDTH}x$HEIGHT+$X+$Y" -depth 8 txt:- |
    awk -F'[(),]' 'NR > 1 && $3 == $4 && $4 == $5 && $3 > 110 && $3 < 250 { n++ } END { print n + 0 }'
}
# grey_pixels_now: the same, of a shot taken now.
grey_pixels_now() {
  shot now
  grey_pixels now
}
# differing SHOT SHOT: how many pixels of the window differ.
differing() {
  compare -metric AE -crop "${WIDTH}x$HEIGHT+$X+$Y" "$shots/$1.png" "$shots/$2.png" null: 2>&1 || true
}
# swing_step UP|DOWN: one press-and-move of the club.
swing_step() {
  local to=250
  [ "$1" = UP ] && to=150
  xdotool mousemove --window "$window" 200 200 mousedown 1 \
    mousemove --window "$window" 200 "$to" mouseup 1
  sleep 0.2
}

# until_club SHOT present|absent: takes the shot again and again, for up to
# 10 s, until the club is drawn or until it is not.
until_club() {
  local pixels
  for _ in $(seq 50); do
    shot "$1"
    pixels=$(grey_pixels "$1")
    if [ "$2" = present ] && [ "$pixels" -gt 20 ]; then return 0; fi
    if [ "$2" = absent ] && [ "$pixels" -eq 0 ]; then return 0; fi
    sleep 0.2
  done
  return 1
}

# The drop at start takes 49 frames, under a second; the club then appears.
until_club tee present || fail "no club at the tee"
expect tee 200 200 255,255,255 "the ball at the centre of the view"
expect tee 150 150 0,255,0 "the near field's green"
expect tee 150 200 0,191,0 "the near field's dark green"
expect tee 150 30 0,0,255 "the blue strip"
expect tee 330 60 255,0,0 "a red plate on the far field"

# Two steps down and the strike. The ball then rolls for about a second,
# without the club, and the club comes back at the ball when it rests.
swing_step DOWN
swing_step DOWN
[ "$(grey_pixels_now)" -gt 20 ] || fail "the swing steps alone moved the ball"
swing_step DOWN
until_club moving absent || fail "the club is still drawn after the strike"
until_club rest present || fail "no club at the resting ball"
expect rest 200 200 255,255,255 "the resting ball at the centre of the view"
[ "$(differing tee rest)" -gt 1000 ] || fail "the ball did not move"

for _ in 1 2 3 4 5; do
  xdotool key --window "$window" Left
done
sleep 0.5
shot turned
[ "$(differing rest turned)" -gt 1000 ] || fail "the arrow releases did not turn the view"

# Drags from near the top edge to above the window raise the club: three of
# them leave it drawn at the resting ball (read as moves down, they strike).
for _ in 1 2 3; do
  xdotool mousemove --window "$window" 200 10 mousedown 1 \
    mousemove "$((X + 200))" "$((Y - 50))" mouseup 1
  sleep 0.2
done
sleep 0.5
[ "$(grey_pixels_now)" -gt 20 ] || fail "drags above the window struck the ball"
expect now 200 200 255,255,255 "the ball still at the centre of the view"

"$send_close" "$window"
status=0
timeout 5 tail --pid="$pid" -f /dev/null || fail "the game did not end after the close"
wait "$pid" || status=$?
trap - EXIT
[ "$status" -eq 0 ] || fail "exit status $status"
echo "play test passed; screenshots in $shots"
