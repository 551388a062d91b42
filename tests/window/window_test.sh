#!/usr/bin/env bash
# The real program in a real window: under Xvfb, with SDL's dummy audio,
# click SINGLE GAME and fly with real X input, take a screenshot of the
# window, then hold Esc and check that the program ended with code 0 and
# left nothing running.
#   window_test.sh SKYREND OUTDIR
set -uo pipefail
game=$1
out=${2:-$(mktemp -d)}
mkdir -p "$out"

. "$(dirname "$0")/xvfb.sh"
start_xvfb "window test" "$out" 91 140
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

"$game" --windowed --seed 7 >"$out/game.log" 2>&1 &
game_pid=$!

# The window, then the menu after its 3000 ms.
# A sanitised build on a busy machine can take a while to open its window.
wid=
for _ in $(seq 300); do
  wid=$(xdotool search --name '^Skyrend$' 2>/dev/null | head -n 1)
  [ -n "$wid" ] && break
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window showed (see $out/game.log)"
  sleep 0.2
done
[ -n "$wid" ] || fail "no Skyrend window after 60 s (see $out/game.log)"

# During play the labels stand in a navy strip above the canvas.
playing() {
  import -window "$wid" "$out/probe.png" 2>/dev/null &&
    [ "$(convert "$out/probe.png" -format \
      '%[fx:round(255*p{400,5}.r)],%[fx:round(255*p{400,5}.g)],%[fx:round(255*p{400,5}.b)]' info:)" = "0,0,128" ]
}

# SINGLE GAME stands at (600, 400), 150x50, in the 800x600 picture; the menu
# shows 3 s after start-up, so click until the game has begun.
started=
for _ in $(seq 10); do
  sleep 2
  xdotool mousemove --window "$wid" 675 425 click 1
  sleep 1
  if playing; then started=1; break; fi
done
[ -n "$started" ] || fail "SINGLE GAME did not start a game (see $out/probe.png)"
xdotool keydown Right keydown Control_L
sleep 1
xdotool keyup Right keyup Control_L
xdotool keydown Up
sleep 0.5
xdotool keyup Up
import -window "$wid" "$out/window.png" || fail "no screenshot"

# The game, not a black or empty frame: bright enough and varied.
read -r mean dev < <(convert "$out/window.png" -colorspace Gray -format '%[fx:mean] %[fx:standard_deviation]\n' info:)
echo "window test: screenshot mean $mean, deviation $dev"
awk -v m="$mean" -v d="$dev" 'BEGIN { exit !(m > 0.15 && d > 0.05) }' || fail "the window looks empty ($out/window.png)"

xdotool keydown Escape
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
xdotool keyup Escape
kill -0 "$game_pid" 2>/dev/null && fail "Esc did not end the game"
wait "$game_pid"
code=$?
game_pid=
[ "$code" -eq 0 ] || fail "the game ended with code $code (see $out/game.log)"
pgrep -f "$game --windowed --seed 7" >/dev/null && fail "a game process is still running"
echo "window test: passed"
