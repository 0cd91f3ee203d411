#!/usr/bin/env bash
# The game's sounds as the player hears them, for whole builds side by side:
# each file's peak and RMS level, then the golden round watched through
# --replay under Xvfb and recorded by SDL's disk audio driver, with sox's
# stats of the whole recording and of its first stroke (the first two
# seconds from the first sound).
#   bench/sound_levels.sh [-o FOLDER] GAME[:REPLAY]...
# GAME is a built quindle-golf with its sounds folder beside it; REPLAY, the
# round it watches, when its rules are not this checkout's. With -o the
# recordings (16-bit stereo raw at 48 kHz) and a spectrogram of each are
# kept in FOLDER, named by the build.
set -euo pipefail
# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "$0")/../scripts/lib/xvfb.sh"
here=$(realpath "$(dirname "$0")/..")

keep=
while getopts "o:" option; do
  case $option in
    o) keep=$(realpath -m "$OPTARG"); mkdir -p "$keep" ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { echo "usage: $0 [-o FOLDER] GAME[:REPLAY]..." >&2; exit 2; }
work=$(mktemp -d)
xvfb_pid=
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
raw=(-t raw -r 48000 -e signed -b 16 -c 2)

# levels NAME SOX-INPUT...: the peak and RMS level, dB of full scale, and the
# samples.
levels() {
  local name=$1
  shift
  sox "$@" -n stats 2>&1 | awk -v name="$name" '
    /^Pk lev dB/ { peak = $4 } /^RMS lev dB/ { rms = $4 } /^Num samples/ { n = $3 }
    END { printf "  %-22s %8s %8s %9s\n", name, peak, rms, n }'
}
header() {
  printf "  %-22s %8s %8s %9s\n" "" "peak dB" "RMS dB" samples
}

for argument in "$@"; do
  game=$(realpath "${argument%%:*}")
  replay=$here/tests/fuzz/replay_corpus/golden-round.replay
  [ "$argument" = "${argument#*:}" ] || replay=$(realpath "${argument#*:}")
  build=$(basename "$(dirname "$(dirname "$(dirname "$game")")")")-$(basename "$(dirname "$game")")
  echo "== $build ($game)"
  header
  for file in "$(dirname "$game")"/sounds/*.wav; do
    levels "$(basename "$file")" "$file"
  done

  start_xvfb
  played=$work/$build.raw
  (cd "$(dirname "$game")" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$played \
     XDG_STATE_HOME=$work/state-$build LP_NUM_THREADS=2 exec "$game" --replay "$replay" \
     2>"$work/stderr") &
  pid=$!
  # The round is over once the recording has been silent for twenty seconds
  # after its last sound (a roll between two strokes can be quiet for ten),
  # or has stopped growing for three (a game that closes its device when
  # still).
  last=0
  size=0
  still=0
  for _ in $(seq 600); do
    sleep 0.5
    [ -f "$played" ] || continue
    grown=$(stat -c %s "$played")
    if [ "$grown" -eq "$size" ]; then
      still=$((still + 1))
    else
      still=0
    fi
    size=$grown
    loud=$(tr -d '\0' <"$played" | wc -c)
    if [ "$loud" -ne "$last" ]; then
      last=$loud
      quiet_since=$size
    elif [ "$loud" -gt 0 ] && { [ $((size - quiet_since)) -gt $((20 * 192000)) ] || [ "$still" -ge 6 ]; }; then
      break
    fi
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
  kill "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
  [ -s "$played" ] || { echo "$build recorded nothing: $(cat "$work/stderr")" >&2; exit 1; }
  # From the first sound on.
  first=$(set +o pipefail; od -An -v -tx1 -w4 "$played" | grep -n -m1 -v ' 00 00 00 00' | cut -d: -f1)
  tail -c +$(((first - 1) * 4 + 1)) "$played" >"$work/round.raw"
  levels "the round" "${raw[@]}" "$work/round.raw"
  head -c $((2 * 192000)) "$work/round.raw" >"$work/stroke.raw"
  levels "its first stroke" "${raw[@]}" "$work/stroke.raw"
  if [ -n "$keep" ]; then
    cp "$work/round.raw" "$keep/$build.raw"
    sox "${raw[@]}" "$work/round.raw" -n remix 1 spectrogram -x 1600 -y 513 -z 90 \
      -t "$build: the golden round" -o "$keep/$build.png"
  fi
done
