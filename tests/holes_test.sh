#!/usr/bin/env bash
# Every hole the game ships is won by its kept replay, on that hole and on no
# other; and the search proves a small hole winnable, breadth-first, with a
# replay that --verify accepts. No display is needed.
#   holes_test.sh GAME HOLES_FOLDER REPLAYS_FOLDER SMALL_HOLE
set -uo pipefail
game=$1
holes=$2
replays=$3
small=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# check WHAT STATUS WORDS ARGUMENTS...: the program's status and a line of its
# output (standard output and error together) that holds the words.
check() {
  local what=$1 status=$2 words=$3 got
  shift 3
  "$game" "$@" >"$work/out" 2>&1
  got=$?
  if [ "$got" -ne "$status" ]; then
    fail "$what: status $got, not $status: $(cat "$work/out")"
  elif ! grep -qF -- "$words" "$work/out"; then
    fail "$what: does not say \"$words\": $(cat "$work/out")"
  else
    echo "ok: $what"
  fi
}

count=0
for hole in "$holes"/*.toml; do
  name=$(basename "$hole" .toml)
  replay=$replays/$name.replay
  count=$((count + 1))
  if [ ! -f "$replay" ]; then
    fail "$name: no winning replay in $replays"
    continue
  fi
  par=$(sed -n 's/^par = //p' "$hole")
  strokes=$(sed -n 's/^holed //p' "$replay")
  [ "$strokes" -le "$par" ] || fail "$name: won in $strokes, over its par $par"
  check "$name: its replay wins it" 0 "holed in $strokes strokes (par $par)" \
    --course "$hole" --verify "$replay"
  # The built-in hole is the one played without --course.
  if [ "$name" != 01-the-first-hole ]; then
    check "$name: its replay is refused on the built-in hole" 2 "a round of the hole" \
      --verify "$replay"
  fi
done
[ "$count" -ge 4 ] || fail "only $count holes in $holes"

check "the small hole is solved" 0 "shortest win: 2 strokes" \
  --solve "$small" --write-replay "$work/small.replay"
check "its win replays on it" 0 "holed in 2 strokes (par 3)" \
  --course "$small" --verify "$work/small.replay"
check "a hole that cannot be read" 2 "quindle-golf: $work/none.toml: No such file or directory" \
  --solve "$work/none.toml"
check "--write-replay alone" 2 "--write-replay goes with --solve" --write-replay "$work/x.replay"

[ "$failures" -eq 0 ] || exit 1
