#!/usr/bin/env bash
# Takes the screenshots of README and the AppStream data with the headless
# runner and stores them as JPEG (a tenth of the PNG's size) in OUTDIR.
#   screenshots.sh SKYREND OUTDIR
set -euo pipefail
game=$1
out=$2
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --headless --seed 7 \
  --script "$here/screenshots.script" --steps 2051 \
  --shot 250:"$work/title.png" --shot 1000:"$work/stage.png" \
  --shot 1260:"$work/boss.png" --shot 2050:"$work/victory.png"
for shot in title stage boss victory; do
  convert "$work/$shot.png" -strip -sampling-factor 4:4:4 -quality 88 "$out/$shot.jpg"
done
