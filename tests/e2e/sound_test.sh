#!/usr/bin/env bash
# The real program's sound under Xvfb, through SDL's disk audio driver, which
# writes everything the device plays to a file (silence as zero bytes, also
# while the device is paused): silence at the tee, the device closed once
# the game has been still a while, sound after a strike, silence again once
# the ball rests, nothing at all after M; and a game without an audio device
# that plays on silently.
#   tests/e2e/sound_test.sh GAME SEND_CLOSE [SHOTS_DIR]
set -euo pipefail

# shellcheck source=tests/e2e/screen.sh
source "$(dirname "$(realpath "$0")")/screen.sh"
screen_test 3 "$@"
game=$(realpath "$1")
send_close=$(realpath "$2")
work=$(mktemp -d)
played=$work/played.raw

# Bytes a second of the device: 48000 frames of two 16-bit channels.
second=192000

size() {
  stat -c %s "$played" 2>/dev/null || echo 0
}
# loud_bytes FROM: bytes other than silence written from the offset on.
loud_bytes() {
  tail -c +"$(($1 + 1))" "$played" | tr -d '\0' | wc -c
}
# written PAST: waits until the file has grown past the offset.
written() {
  for _ in $(seq 100); do
    [ "$(size)" -gt "$1" ] && return 0
    sleep 0.1
  done
  fail "the device stopped writing at $(size) bytes"
}
strike() {
  count_before_strike
  swing_step DOWN
  swing_step DOWN
  swing_step DOWN
  rest_after_stroke "the strike"
}

# M is kept between runs: this test's runs keep it in a state folder of their own.
export XDG_STATE_HOME=$work/state
# The driver writes into a pipe, which a reader empties into the recording:
# the device opens its file afresh each time it opens, and the recording goes
# on across its closes. The reader holds the pipe open for writing too, so
# that a close is no end; a watcher ends it within a second of this test.
mkfifo "$work/device"
cat <>"$work/device" >>"$played" 2>/dev/null &
recorder=$!
(while kill -0 $$ 2>/dev/null; do sleep 1; done; kill "$recorder") >/dev/null 2>&1 &
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/device
start_game "$game"
xdotool windowfocus --sync "$window"
until_club tee present || fail "no club at the tee"
# The ball dropped onto the tee without a sound, and none plays while it rests.
written $((second / 2))
[ "$(loud_bytes 0)" -eq 0 ] || fail "sound before the strike"
# Still a few seconds, the game closes its device: the recording stops
# growing. The first swing step opens it again.
closed() {
  local before
  before=$(size)
  sleep 0.5
  [ "$(size)" -eq "$before" ]
}
until_closed() {
  for _ in $(seq 20); do
    closed && return 0
  done
  fail "the device stayed open while the game was still"
}
until_closed

before=$(size)
strike
[ "$(loud_bytes "$before")" -gt 0 ] || fail "no sound after the strike"
echo "the strike and the roll: $(loud_bytes "$before") bytes of sound"

# The last bounce's sound may still be ringing when the club comes back;
# then silence until the device closes.
rest=$(($(size) + second / 2))
until_closed
[ "$(loud_bytes "$rest")" -eq 0 ] || fail "sound while the ball rests"

# Silent, the game does not open its device for a stroke.
xdotool key --window "$window" m
sleep 0.3
muted=$(size)
strike
sleep 0.5
[ "$(size)" -eq "$muted" ] || fail "the device opened after M"
close_game "$send_close"

# No device: said once, and the game plays on.
export SDL_AUDIODRIVER=dummy
(cd "$(dirname "$game")" && LP_NUM_THREADS=2 exec "$game" 2>"$work/stderr") &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
window=$(timeout 10 xdotool search --sync --name '^Quindle Golf$' | head -n 1) ||
  fail "no game window without a device"
geometry
xdotool windowfocus --sync "$window"
until_club tee present || fail "no club at the tee without a device"
strike
[ "$(grep -c 'no sound' "$work/stderr")" -eq 1 ] ||
  fail "the missing device is not said once: $(cat "$work/stderr")"
close_game "$send_close"
rm -rf "$work"
echo "sound test passed"
