#!/usr/bin/env bash
# The real window's cost beside the floor: floor_window (fill, upload and
# present an 800x600 picture at 60 Hz in the same full-screen window) against
# the game on its title with the key help, in play with both planes firing,
# and on its ending screen. Each runs under the same Xvfb at the same size,
# with each SDL renderer asked for, for the same number of seconds; CPU is
# (utime + stime) / wall time from /proc/PID/stat, also per frame shown (a
# loaded machine may not let a program keep 60 frames a second, and then it
# does less), memory the peak resident size (VmHWM) when the measurement ends. Floor and game take turns in every
# repetition, so both see the same load; the table shows medians.
#
#   window_vs_floor.sh BUILD_DIR [--seconds S] [--repeats N] [--size WxH]
#                      [--renderers "opengl software software-x11"]
#                      [--audio dummy|none]
#                      [--pace-log DIR]
#
# The game plays replays made here with the headless game, so every run shows
# the same frames: replay A holds the title with the key help, then a
# two-player game started with the button, both planes firing and weaving;
# replay B starts a game with the key 2 (no lives to spare) and lets it end.
# --pace-log DIR keeps each step's start time (SKYREND_PACE_LOG) and prints
# the jitter of the step starts.
set -euo pipefail

build=${1:?usage: window_vs_floor.sh BUILD_DIR [options]}
shift
seconds=8 repeats=3 size=1280x1024 renderers="opengl software software-x11" audio=none pacelog=
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2 ;;
    --repeats) repeats=$2 ;;
    --size) size=$2 ;;
    --renderers) renderers=$2 ;;
    --audio) audio=$2 ;;
    --pace-log) pacelog=$2 ;;
    *) echo "window_vs_floor: unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
game=$build/skyrend floor=$build/floor_window
for p in "$game" "$floor"; do [ -x "$p" ] || { echo "window_vs_floor: no $p; build it first" >&2; exit 1; }; done
for t in Xvfb xdotool awk; do command -v $t >/dev/null || { echo "window_vs_floor: $t is missing" >&2; exit 1; }; done

work=$(mktemp -d)
xvfb= pid=
# Never stops half-way (errexit): a game that already ended must not keep
# the X server running.
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
say() { printf 'window_vs_floor: %s\n' "$*" >&2; }
now() { date +%s.%N; }
sleep_until() { local d; d=$(awk -v t="$1" -v n="$(now)" 'BEGIN { d = t - n; print (d > 0 ? d : 0) }'); sleep "$d"; }
# utime + stime of the whole process, in clock ticks; the name may hold spaces.
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
peak_mb() { awk '/^VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
hz=$(getconf CLK_TCK)

# ---- replays ---------------------------------------------------------------
fps=60
menu=200                               # the menu shows after 3000 ms
click=$((menu + fps * (seconds + 3)))  # the button that starts a two-player game
playing=$((click + 8))                 # six more title ticks before play
steps_a=$((playing + fps * (seconds + 3)))
{
  echo "$((menu - 5)) hold 3"
  echo "$menu release 3"
  echo "$click click CM2"
  echo "$((click + 10)) hold ctrl j up s"
  # Both planes weave up and down, firing all the time.
  for ((s = click + 70, up = 0; s < steps_a; s += 60, up = !up)); do
    if ((up)); then echo "$s release down w"; echo "$s hold up s"
    else echo "$s release up s"; echo "$s hold down w"; fi
  done
} >"$work/a.script"
printf '%s\n' "$((menu - 5)) hold 2" "$menu release 2" "$((menu + 10)) hold ctrl j" >"$work/b.script"

# Where replay B's ending begins: the first of every tenth step on game over.
dumps=()
for ((s = menu; s <= menu + 2000; s += 10)); do dumps+=(--dump "$s:$work/b$s.json"); done
"$game" --headless --seed 7 --script "$work/b.script" --steps $((menu + 2001)) "${dumps[@]}" >/dev/null
ending=
for ((s = menu; s <= menu + 2000; s += 10)); do
  grep -q '"screen":"gameover"' "$work/b$s.json" && { ending=$s; break; }
done
[ -n "$ending" ] || { say "replay B never reaches the ending screen"; exit 1; }
rm -f "$work"/b*.json
steps_b=$((ending + fps * (seconds + 3)))
"$game" --headless --seed 7 --script "$work/a.script" --steps "$steps_a" --record "$work/a.replay" >/dev/null
"$game" --headless --seed 7 --script "$work/b.script" --steps "$steps_b" --record "$work/b.replay" >/dev/null

# ---- X server --------------------------------------------------------------
for n in $(seq 150 199); do [ -e "/tmp/.X$n-lock" ] || { disp=":$n"; break; }; done
Xvfb "$disp" -screen 0 "${size}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=$disp
# A busy machine can take a while to start the server.
for _ in $(seq 300); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.2; done
xdotool getdisplaygeometry >/dev/null 2>&1 || { say "Xvfb did not start"; exit 1; }
unset SDL_VIDEODRIVER
if [ "$audio" = none ]; then export SDL_AUDIODRIVER=none; else export SDL_AUDIODRIVER=$audio; fi

# ---- measuring ---------------------------------------------------------------
results=$work/results
# measure PID FROM TO LABEL: CPU share, frames shown (lines of the pace log)
# and peak memory between two wall times.
measure() {
  sleep_until "$2"
  local t0 c0 f0 t1 c1 f1
  t0=$(now); c0=$(cpu_ticks "$1"); f0=$(wc -l <"$log")
  sleep_until "$3"
  t1=$(now); c1=$(cpu_ticks "$1"); f1=$(wc -l <"$log")
  echo "$4 $(awk -v c="$((c1 - c0))" -v f="$((f1 - f0))" -v hz="$hz" -v a="$t0" -v b="$t1" \
    'BEGIN { printf "%.4f %.1f %.3f", c / hz / (b - a), f / (b - a), f ? 1000 * c / hz / f : 0 }') $(peak_mb "$1")" >>"$results"
}
# Starts the game on a replay; t is the time its window showed (step 0).
start_game() {
  SKYREND_PACE_LOG=$log "$game" "$@" >"$work/game.log" 2>&1 &
  pid=$!
  for _ in $(seq 600); do
    xdotool search --name '^Skyrend$' >/dev/null 2>&1 && { t=$(now); return; }
    if ! kill -0 "$pid" 2>/dev/null; then
      local code=0
      wait "$pid" || code=$?
      say "the game ended early (exit $code): $(cat "$work/game.log")"
      exit 1
    fi
    sleep 0.02
  done
  say "no game window"; exit 1
}
finish() { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true; pid=; }
at() { awk -v t="$1" -v s="$2" -v f="$fps" 'BEGIN { printf "%.3f", t + s / f }'; }

for ((rep = 1; rep <= repeats; rep++)); do
  for r in $renderers; do
    # software-x11: SDL's software renderer handing its frames to X11 as they
    # are (the game's own choice), for the floor too.
    case $r in
      software-x11) export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 ;;
      *) export SDL_RENDER_DRIVER=$r; unset SDL_FRAMEBUFFER_ACCELERATION ;;
    esac
    say "repetition $rep, renderer $r"
    log=$work/pace-$r-$rep-floor.log
    [ -n "$pacelog" ] && log=$pacelog/$r-$rep-floor.log
    SKYREND_PACE_LOG=$log "$floor" --seconds $((seconds + 2)) 2>>"$work/floor.log" &
    pid=$!
    while [ ! -e "$log" ]; do sleep 0.01; done
    t=$(now)
    measure "$pid" "$(at "$t" "$fps")" "$(at "$t" $((fps * (seconds + 1))))" "$r floor"
    finish

    log=$work/pace-$r-$rep-a.log
    [ -n "$pacelog" ] && log=$pacelog/$r-$rep-a.log
    start_game --replay "$work/a.replay"
    measure "$pid" "$(at "$t" $((menu + fps)))" "$(at "$t" $((menu + fps * (seconds + 1))))" "$r title"
    measure "$pid" "$(at "$t" $((playing + fps)))" "$(at "$t" $((playing + fps * (seconds + 1))))" "$r play"
    finish

    log=$work/pace-$r-$rep-b.log
    [ -n "$pacelog" ] && log=$pacelog/$r-$rep-b.log
    start_game --replay "$work/b.replay"
    measure "$pid" "$(at "$t" $((ending + fps)))" "$(at "$t" $((ending + fps * (seconds + 1))))" "$r ending"
    finish
  done
done

# ---- report ----------------------------------------------------------------
echo
echo "$(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'), $(nproc) cores, Xvfb ${size}, ${seconds} s per screen, median of $repeats, audio: $audio"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
printf '| renderer | screen | CPU s/s | × floor | frames/s | CPU ms/frame | × floor | peak MB | − floor MB |\n'
printf '|---|---|---:|---:|---:|---:|---:|---:|---:|\n'
median() { sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column() { awk -v r="$1" -v s="$2" -v k="$3" '$1 == r && $2 == s { print $k }' "$results" | median; }
for r in $renderers; do
  fc=$(column "$r" floor 3) ff=$(column "$r" floor 5) fm=$(column "$r" floor 6)
  for screen in floor title play ending; do
    awk -v r="$r" -v s="$screen" -v c="$(column "$r" "$screen" 3)" -v fps="$(column "$r" "$screen" 4)" \
      -v f="$(column "$r" "$screen" 5)" -v m="$(column "$r" "$screen" 6)" -v fc="$fc" -v ff="$ff" -v fm="$fm" \
      'BEGIN { printf "| %s | %s | %.3f | %.2f | %.1f | %.2f | %.2f | %.1f | %+.1f |\n", r, s, c, c / fc, fps, f, f / ff, m, m - fm }'
  done
done
echo
echo "every measurement (renderer, screen, CPU s/s, frames/s, CPU ms/frame, peak MB):"
sort "$results"

if [ -n "$pacelog" ]; then
  echo
  echo "step starts, after each run's first second: how far each interval between two"
  echo "step starts lies from 1/60 s, in ms (standard deviation, 99th percentile, worst)"
  for f in "$pacelog"/*.log; do
    awk 'NR > 61 { d = ($1 - last) / 1e6 - 1000 / 60; print (d < 0 ? -d : d), d } { last = $1 }' "$f" |
      sort -g | awk -v name="$(basename "$f" .log)" '{ a[NR] = $1; s += $2; ss += $2 * $2 }
        END { if (NR < 2) exit; m = s / NR
              printf "%-16s sd %6.3f  p99 %6.3f  worst %6.3f  (%d intervals)\n", name,
                sqrt(ss / NR - m * m), a[int(0.99 * NR)], a[NR], NR }'
  done
fi
