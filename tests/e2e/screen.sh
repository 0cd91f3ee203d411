# shellcheck shell=bash
# Helpers of the end-to-end tests that play the game in an X server of their
# own and look at its screen. A test starts with
#   source "$(dirname "$(realpath "$0")")/screen.sh"
#   screen_test N "$@"
# which runs it again in its own Xvfb and sets shots (the folder for
# screenshots: argument N, or a new scratch folder); start_game sets pid,
# window (the game's window id) and X, Y, WIDTH, HEIGHT (its geometry).

# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../../scripts/lib/xvfb.sh"

# screen_test N ARGUMENTS...: the calling test again in an X server of its
# own, with the same arguments; inside it, shots is argument N made absolute
# (made if missing), or a scratch folder when the test was given fewer.
screen_test() {
  local position=$1
  shift
  run_in_own_xvfb "$@"
  shots=${!position:-$(mktemp -d)}
  mkdir -p "$shots"
  shots=$(realpath "$shots")
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# start_game GAME [ARGUMENTS]: the game in the background, in its own folder
# (where club.bmp is), and its window. Each start is a first run, with a state
# folder of its own (in the shots folder), unless keep_state is set: then it
# finds the last run's.
start_game() {
  [ -n "${keep_state:-}" ] || rm -rf "$shots/state"
  (cd "$(dirname "$1")" && XDG_STATE_HOME="$shots/state" LP_NUM_THREADS=2 exec "$@") &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT
  local _
  for _ in $(seq 100); do
    game_window && break
    sleep 0.1
  done
  game_window || fail "no game window"
  geometry
}
# game_window: sets window to the game's window, searched by the game's pid
# so that the window of a game that has just ended is never taken for it;
# false while there is none, or while a window going away breaks the search.
game_window() {
  window=$(xdotool search --pid "$pid" --name '^Quindle Golf$' 2>/dev/null | head -n 1) &&
    [ -n "$window" ]
}
# geometry: X, Y, WIDTH and HEIGHT of the game's window now.
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
}
# close_game SEND_CLOSE: closes the window as a window manager would; the
# game must end with status 0.
close_game() {
  local status=0
  "$1" "$window"
  # A sanitizer build checks for leaks as it ends: seconds on a loaded machine.
  timeout 30 tail --pid="$pid" -f /dev/null || fail "the game did not end within 30 s of the close"
  wait "$pid" || status=$?
  trap - EXIT
  [ "$status" -eq 0 ] || fail "exit status $status"
}

# shot NAME: the screen, kept in the shots folder. A window that goes away
# while the screen is read (a box closing) fails that reading: it is taken
# again.
shot() {
  local _
  for _ in 1 2; do
    import -window root "$shots/$1.png" 2>/dev/null && return 0
    sleep 0.1
  done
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
# The rows of the window, from the top, between the text over the scene: the
# scorecard above them, the help hint below. The edges of the white letters
# are grey, and the text changes on its own (the hint goes after ten seconds).
scene_top=90
scene_bottom=350
# grey_pixels SHOT [ROWS]: pixels in the club head's greys, which nothing else
# on the course has, in the window's rows from scene_top to scene_bottom (or
# to ROWS).
grey_pixels() {
  convert "$shots/$1.png" -crop "${WIDTH}x$((${2:-$scene_bottom} - scene_top))+$X+$((Y + scene_top))" \
    -depth 8 txt:- |
    awk -F'[(),]' 'NR > 1 && $3 == $4 && $4 == $5 && $3 > 110 && $3 < 250 { n++ } END { print n + 0 }'
}
# pixels_like SHOT W H AWK_TEST: pixels of the window's top-left W x H whose
# r, g and b ($3, $4, $5) pass the test.
pixels_like() {
  convert "$shots/$1.png" -crop "${2}x$3+$X+$Y" -depth 8 txt:- |
    awk -F'[(),]' "NR > 1 && $4 { n++ } END { print n + 0 }"
}
# rows_like SHOT ROWS AWK_TEST: the same, of the window's bottom ROWS.
rows_like() {
  convert "$shots/$1.png" -crop "${WIDTH}x$2+$X+$((Y + HEIGHT - $2))" -depth 8 txt:- |
    awk -F'[(),]' "NR > 1 && $3 { n++ } END { print n + 0 }"
}
# letters SHOT: the white letters of the scorecard's corner of the window,
# without the scene that shows through the backing.
letters() {
  convert "$shots/$1.png" -crop "120x80+$X+$Y" +repage -colorspace Gray -threshold 90% \
    "$shots/$1-letters.png"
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
# scene_differing SHOT SHOT: the same, in the rows between the text.
scene_differing() {
  compare -metric AE -crop "${WIDTH}x$((scene_bottom - scene_top))+$X+$((Y + scene_top))" \
    "$shots/$1.png" "$shots/$2.png" null: 2>&1 || true
}
# swing_step UP|DOWN: one press-and-move of the club.
swing_step() {
  local to=250
  [ "$1" = UP ] && to=150
  xdotool mousemove --window "$window" 200 200 mousedown 1 \
    mousemove --window "$window" 200 "$to" mouseup 1
  sleep 0.2
}

# strike_steps RAISES: the swing steps down that take the club from RAISES
# steps above its rest (the top at the most) to the bottom, and the strike.
strike_steps() {
  local angle=$((26 + 10 * $1)) steps=1
  [ "$angle" -le 135 ] || angle=135
  for ((; angle > 6; angle -= 10)); do
    steps=$((steps + 1))
  done
  echo "$steps"
}
# count_before_strike: the scorecard's letters just before the swing steps
# that strike, for rest_after_stroke to see the stroke counted.
count_before_strike() {
  shot uncounted
  letters uncounted
}
# rest_after_stroke WHAT [SHOT]: waits for the stroke to be counted (the
# scorecard's letters differ from count_before_strike's) and then for the
# club back at the resting ball, for up to 10 s each; fails naming the
# stroke. SHOT (rest) shows the rest. The club is gone only while the ball
# rolls, which a loaded machine's slower shots can miss; the count stays.
rest_after_stroke() {
  local counted=""
  for _ in $(seq 50); do
    shot counted
    letters counted
    counted=$(compare -metric AE "$shots/uncounted-letters.png" "$shots/counted-letters.png" \
      null: 2>&1 || true)
    [ "$counted" != 0 ] && break
    sleep 0.2
  done
  [ "$counted" != 0 ] || fail "$1: the scorecard did not count the stroke"
  until_club "${2:-rest}" present || fail "$1: no club at the resting ball"
}

# until_settled SHOT: takes the shot until two a third of a second apart show
# the same scene (the rows between the text, which changes on its own);
# fails after 10 s.
until_settled() {
  shot "$1"
  for _ in $(seq 30); do
    sleep 0.33
    shot "$1-next"
    if [ "$(scene_differing "$1" "$1-next")" = 0 ]; then
      return 0
    fi
    mv "$shots/$1-next.png" "$shots/$1.png"
  done
  fail "$1: the picture did not settle within 10 s"
}
# until_same REFERENCE SHOT WHAT: takes the shot until its scene is the
# reference's; fails after 10 s, naming what was to be the same.
until_same() {
  local count
  for _ in $(seq 50); do
    shot "$2"
    count=$(scene_differing "$1" "$2")
    [ "$count" = 0 ] && return 0
    sleep 0.2
  done
  fail "$3: $count pixels of $2 differ from $1"
}
# until_size WIDTHxHEIGHT: waits up to 10 s for the window to have the size;
# sets X, Y, WIDTH and HEIGHT.
until_size() {
  for _ in $(seq 100); do
    geometry
    [ "${WIDTH}x$HEIGHT" = "$1" ] && return 0
    sleep 0.1
  done
  fail "window is ${WIDTH}x$HEIGHT, not $1"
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

