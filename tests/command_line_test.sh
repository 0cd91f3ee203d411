#!/usr/bin/env bash
# The arguments that the program answers without starting the game: each
# case gives the exit status, the stream that gets the text and words the
# text must hold. The program runs with no display and no video driver
# asked for, so one that tried to open its window would end with status 1
# and "no display found" instead: --verify checks a replay without one.
#   command_line_test.sh GAME VERSION GOLDEN_REPLAY
set -uo pipefail
game=$1
version=$2
golden=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER

# The golden round tampered with: a stroke fewer claimed, and a turn fewer
# at its first stroke (its first two lines after the header left out).
sed 's/^holed 5$/holed 4/' "$golden" >"$work/fewer.replay"
sed '2,3d' "$golden" >"$work/turned.replay"

# An empty file, and a link to itself.
: >"$work/empty.replay"
ln -s loop.replay "$work/loop.replay"

# An argument too long to show whole, and one that a terminal would obey.
long=$(printf 'a%.0s' $(seq 100000))
red=$'\e[31mRED'

#        arguments            status  stream  words of the text
cases=(
  "--help"                    0       out     "Usage: quindle-golf [OPTION]..."
  "-h"                        0       out     "  -h, --help       show this help and exit"
  "--version"                 0       out     "quindle-golf $version"
  "--version --help"          0       out     "quindle-golf $version"
  "--verbose"                 2       err     "quindle-golf: unrecognized option '--verbose'"
  "-x"                        2       err     "quindle-golf: invalid option -- 'x'"
  "club.bmp"                  2       err     "quindle-golf: unexpected argument 'club.bmp'"
  "$red"                      2       err     "quindle-golf: unexpected argument '\\x1b[31mRED'"
  "$long"                     2       err     "quindle-golf: unexpected argument '${long:0:80}...'"
  "--mute -- --help"          2       err     "quindle-golf: unexpected argument '--help'"
  "--verify"                  2       err     "quindle-golf: option '--verify' requires a FILE"
  "--verbose"                 2       err     "Try 'quindle-golf --help' for more information."
  "--replay $golden --verify $golden" 2 err   "quindle-golf: give one of --replay, --verify and --solve, once"
  "--verify /nonexistent"     2       err     "quindle-golf: /nonexistent: No such file or directory"
  "--replay /"                2       err     "quindle-golf: /: not a regular file"
  "--verify $golden"          0       out     "holed in 5 strokes (par 5)"
  "--verify=$golden"          0       out     "holed in 5 strokes (par 5)"
  "--verify $work/fewer.replay" 1     out     "does not hole: the inputs hole the ball in 5 strokes, not the 4 claimed"
  "--verify $work/turned.replay" 1    out     "does not hole: "
  "--replay=$work/none.replay" 2      err     "quindle-golf: $work/none.replay: No such file or directory"
  "--verify $work/$red.replay" 2      err     "quindle-golf: $work/\\x1b[31mRED.replay: No such file or directory"
  "--replay $work/$red.replay" 2      err     "quindle-golf: $work/\\x1b[31mRED.replay: No such file or directory"
  "--verify $work/empty.replay" 2     err     "quindle-golf: $work/empty.replay: an empty file, not a replay"
  "--verify $work/loop.replay" 2      err     "quindle-golf: $work/loop.replay: Too many levels of symbolic links"
  "--mute --version"          0       out     "quindle-golf $version"
  "--mute"                    1       err     "no display found"
  ""                          1       err     "no display found"
)

failures=0
for ((i = 0; i < ${#cases[@]}; i += 4)); do
  read -r -a args <<<"${cases[i]}"
  status=${cases[i + 1]}
  stream=${cases[i + 2]}
  line=${cases[i + 3]}
  timeout 10 "$game" "${args[@]}" >"$work/out" 2>"$work/err"
  got=$?
  other=out
  [ "$stream" = out ] && other=err
  problem=""
  if [ "$got" -ne "$status" ]; then
    problem="exit status $got, expected $status"
  elif ! grep -qF -- "$line" "$work/$stream"; then
    problem="std$stream does not say \"$line\""
  elif [ -n "${args[*]}" ] && [ -s "$work/$other" ]; then
    problem="std$other is not empty: $(cat "$work/$other")"
  elif LC_ALL=C grep -q '[^[:print:]]' "$work/$stream" ||
    awk 'length > 200 { long = 1 } END { exit !long }' "$work/$stream"; then
    # What the program echoes must not reach the terminal as a command.
    problem="std$stream holds a control character or a line over 200 characters"
  fi
  # The case as this test shows it: quoted, and its start only.
  label=$(printf '%q' "${cases[i]:0:40}")
  if [ -n "$problem" ]; then
    echo "FAIL: quindle-golf $label: $problem" >&2
    failures=$((failures + 1))
  else
    echo "ok: quindle-golf $label: status $got, std$stream"
  fi
done

# Past the file-size limit, a write fails and is said; the game does not die
# of the limit's signal.
status=0
(ulimit -f 1 && "$game" --help >"$work/help") 2>"$work/err" || status=$?
if [ "$status" -eq 1 ] && grep -qF "quindle-golf: write error: File too large" "$work/err"; then
  echo "ok: quindle-golf --help past the file-size limit: status 1"
else
  echo "FAIL: quindle-golf --help past the file-size limit: status $status, $(cat "$work/err")" >&2
  failures=$((failures + 1))
fi

# An answer that cannot be written is a failure: status 1 (3 for --verify,
# whose 1 is "does not hole") and why on stderr.
#          arguments         standard output   status  reason
write_cases=(
  "--help"                   /dev/full         1       "No space left on device"
  "--version"                closed            1       "Bad file descriptor"
  "--verify $golden"         /dev/full         3       "No space left on device"
  "--verify $work/fewer.replay" closed         3       "Bad file descriptor"
)
for ((i = 0; i < ${#write_cases[@]}; i += 4)); do
  read -r -a args <<<"${write_cases[i]}"
  output=${write_cases[i + 1]}
  status=${write_cases[i + 2]}
  if [ "$output" = closed ]; then
    timeout 10 "$game" "${args[@]}" >&- 2>"$work/err"
  else
    timeout 10 "$game" "${args[@]}" >"$output" 2>"$work/err"
  fi
  got=$?
  expected="quindle-golf: write error: ${write_cases[i + 3]}"
  label="${args[0]} ${args[1]:+${args[1]##*/}}"
  if [ "$got" -ne "$status" ] || [ "$(cat "$work/err")" != "$expected" ]; then
    echo "FAIL: quindle-golf $label to $output: status $got, stderr: $(cat "$work/err")" >&2
    failures=$((failures + 1))
  else
    echo "ok: quindle-golf $label to $output: status $got, $expected"
  fi
done
# A command copied without the window program beside it says what it misses.
mkdir "$work/alone"
cp "$game" "$work/alone/"
timeout 10 "$work/alone/$(basename "$game")" >"$work/out" 2>"$work/err"
got=$?
if [ "$got" -ne 1 ] || ! grep -qF "quindle-golf: cannot start the game's window program $work/alone/quindle-golf-window: No such file or directory" "$work/err"; then
  echo "FAIL: a command without its window program: status $got, stderr: $(cat "$work/err")" >&2
  failures=$((failures + 1))
else
  echo "ok: a command without its window program: status 1, it says so"
fi

# What is answered without a window loads none of the window's libraries:
# no SDL (nor its text and sound libraries), no font or sound system. What
# the sanitizers' runs preload into every process (Mesa) is not the program's.
# (The sanitized build links GLX, and so loads libX11, beside OpenGL.)
for arguments in --help --version "--verify $golden"; do
  read -r -a args <<<"$arguments"
  rm -f "$work"/libs.*
  env -u LD_PRELOAD LD_DEBUG=libs LD_DEBUG_OUTPUT="$work/libs" timeout 10 "$game" "${args[@]}" >/dev/null 2>&1
  loaded=$(sed -n 's/.*calling init: //p' "$work"/libs.* | grep -E 'SDL|fontconfig|freetype|asound|pulse' || true)
  if [ -n "$loaded" ]; then
    echo "FAIL: quindle-golf ${arguments%% *} loads the window's libraries: $loaded" >&2
    failures=$((failures + 1))
  else
    echo "ok: quindle-golf ${arguments%% *} loads $(sed -n 's/.*calling init: //p' "$work"/libs.* | sort -u | wc -l) libraries, none of the window's"
  fi
done
[ "$failures" -eq 0 ]
