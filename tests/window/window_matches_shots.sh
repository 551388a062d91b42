#!/usr/bin/env bash
# What a player sees is what the tests see: scripted runs through every
# screen (the title, the key help, play, the pause, the options with a
# change made, the victory, the game over) are played twice, headless and in
# a real window under Xvfb (--real-window), and the window's picture at
# each step below must equal the headless shot of that step, pixel for
# pixel, labels and captions included.
#   window_matches_shots.sh SKYREND OUTDIR
set -uo pipefail
game=$1
out=${2:-$(mktemp -d)}
mkdir -p "$out"

. "$(dirname "$0")/xvfb.sh"
start_xvfb "window matches shots" "$out" 141 190
trap 'kill $xvfb 2>/dev/null; wait 2>/dev/null' EXIT

# Through the title, the key help, play, the pause and the options (the
# music turned up, then "back" clicked with the mouse) to the victory.
cat >"$out/victory.script" <<'SCRIPT'
190 click CM3
230 click CM1
240 hold right ctrl
300 release right ctrl
320 hold p
321 release p
340 hold o
341 release o
350 hold right
351 release right
362 click 200 535
380 hold p
381 release p
450 set Stage 5
450 set StageClear 1
450 set P1X 890
SCRIPT
victory_shots=(100 215 300 330 345 355 370 400 470)
# A game started by its key has no lives to spare: the game over.
cat >"$out/game_over.script" <<'SCRIPT'
190 hold 1
200 release 1
260 set BoomPlayer 1
SCRIPT
game_over_shots=(300 420 900)

# run NAME SCRIPT STEPS MODE SHOT...: one run, headless or in the window.
run() {
  local name=$1 script=$2 steps=$3 mode=$4
  shift 4
  local args=(--headless --seed 7 --script "$script" --steps "$steps")
  [ "$mode" = window ] && args+=(--real-window)
  for s in "$@"; do args+=(--shot "$s:$out/$name-$mode-$s.png"); done
  "$game" "${args[@]}" >"$out/$name-$mode.log" 2>&1 ||
    fail "the $mode run of $name failed (see $out/$name-$mode.log)"
}

compare_all() {
  local name=$1
  shift
  for s in "$@"; do
    local a="$out/$name-headless-$s.png" b="$out/$name-window-$s.png"
    [ -s "$a" ] && [ -s "$b" ] || fail "$name: no picture for step $s"
    local differ
    differ=$(compare -metric AE "$a" "$b" "$out/$name-diff-$s.png" 2>&1 >/dev/null)
    [ "$differ" = 0 ] || fail "$name step $s: the window differs from the shot in $differ pixels ($out/$name-diff-$s.png)"
  done
  echo "window matches shots: $name: ${#@} steps alike"
}

run victory "$out/victory.script" 480 headless "${victory_shots[@]}"
run victory "$out/victory.script" 480 window "${victory_shots[@]}"
compare_all victory "${victory_shots[@]}"
run game_over "$out/game_over.script" 910 headless "${game_over_shots[@]}"
run game_over "$out/game_over.script" 910 window "${game_over_shots[@]}"
compare_all game_over "${game_over_shots[@]}"
# A recorded game that rebinds a key and clicks through the options, played
# back in the real window: the same dumps and pictures as headless, and the
# player's settings file keeps its bytes.
cat >"$out/options.script" <<'SCRIPT'
190 click CM1
240 hold right ctrl
300 release right ctrl
320 hold p
321 release p
340 hold o
341 release o
344 click 200 304
346 keypress 44
362 click 200 535
380 hold p
381 release p
SCRIPT
"$game" --headless --seed 9 --script "$out/options.script" --steps 430 --record "$out/options.replay" \
  >"$out/options-record.log" 2>&1 || fail "recording the options game failed"
# As a game recorded in a window would be: the options' display row then reads
# the same in both runs.
sed -i 's/^setting full-screen = yes$/setting full-screen = no/' "$out/options.replay"
mkdir -p "$out/config/skyrend"
printf 'music-volume = 70\np1-up = 26\n' >"$out/config/skyrend/settings.ini"
cp "$out/config/skyrend/settings.ini" "$out/settings.before"
replay_args=(--dump 350:"$out/options-DIR.json" --dump 429:"$out/options-end-DIR.json" --shot 350:"$out/options-DIR.png")
"$game" --headless --replay "$out/options.replay" "${replay_args[@]//DIR/headless}" \
  >"$out/options-headless.log" 2>&1 || fail "the headless replay failed"
XDG_CONFIG_HOME="$out/config" "$game" --windowed --replay "$out/options.replay" "${replay_args[@]//DIR/window}" \
  >"$out/options-window.log" 2>&1 || fail "the replay in the window failed (see $out/options-window.log)"
for f in options options-end; do
  cmp -s "$out/$f-headless.json" "$out/$f-window.json" || fail "the window's replay dumped $f differently"
done
differ=$(compare -metric AE "$out/options-headless.png" "$out/options-window.png" null: 2>&1)
[ "$differ" = 0 ] || fail "the window's replay shows the options differently ($differ pixels)"
cmp -s "$out/settings.before" "$out/config/skyrend/settings.ini" || fail "the replay changed the player's settings file"
echo "window matches shots: a replay through the options plays the same in the window"
echo "window matches shots: passed"
