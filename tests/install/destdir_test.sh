#!/usr/bin/env bash
# `cmake --install` into a staging folder (DESTDIR) puts every file under it
# in Debian's layout for games, and the staged program plays from there: it
# finds its data relative to itself, not where the build folder is.
#   destdir_test.sh BUILDDIR
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "destdir test: $*" >&2; exit 1; }

DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
app=io.github.skyrend.Skyrend
for f in usr/games/skyrend usr/share/games/skyrend/PIC/START1.JPG \
  usr/share/games/skyrend/SHEETS/LOGO.bmp usr/share/games/skyrend/SOUND/MUSIC4.MID \
  usr/share/applications/$app.desktop usr/share/metainfo/$app.metainfo.xml \
  usr/share/icons/hicolor/48x48/apps/$app.png usr/share/icons/hicolor/scalable/apps/$app.svg \
  usr/share/man/man6/skyrend.6.gz usr/share/doc/skyrend/copyright; do
  [ -e "$stage/$f" ] || fail "$f is not installed"
done
# Nothing outside the prefix, nothing written into the build folder's place.
[ "$(ls "$stage")" = usr ] || fail "files outside /usr: $(ls "$stage")"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$stage/usr/games/skyrend" --headless --seed 1 \
  --steps 300 --dump 299:"$stage/state.json" || fail "the staged program does not play"
[ -s "$stage/state.json" ] || fail "no dump from the staged program"
