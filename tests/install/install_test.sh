#!/usr/bin/env bash
# The Debian package as a player gets it: installed with apt (so that its
# dependencies are really resolved), played headless from its installed data,
# found where desktops, software centres and man look, then removed without
# a trace. Needs root (or sudo) and a machine where skyrend is not installed.
#   install_test.sh PACKAGE.deb BUILT-SKYREND
# BUILT-SKYREND is the program of the build the package was made from: the
# installed game must play exactly as it does.
set -euo pipefail
deb=$(realpath "$1")
built=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
app=io.github.skyrend.Skyrend
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "install test: $*" >&2; exit 1; }
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
installed() { dpkg-query -W -f='${Status}' skyrend 2>/dev/null | grep -q 'install ok installed'; }

[ "$(id -u)" -eq 0 ] || command -v sudo >/dev/null || fail "needs root or sudo to install the package"
installed && fail "skyrend is already installed here; remove it first (apt-get remove skyrend)"
# Every file the package holds, as absolute paths.
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./|/|; /[^/]$/p' >"$work/files"
while read -r f; do
  [ -e "$f" ] && fail "$f exists before the package is installed"
done <"$work/files"

echo "install test: installing $(basename "$deb") with apt"
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" \
  >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get could not install the package"; }
removed=no
remove() {
  [ "$removed" = yes ] && return
  removed=yes
  as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq skyrend >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get could not remove the package"; }
}
trap 'remove; rm -rf "$work"' EXIT

# The program where Debian puts games, and its version.
game=/usr/games/skyrend
[ -x "$game" ] || fail "$game is missing"
version=$("$game" --version)
[[ "$version" =~ ^skyrend\ [0-9] ]] || fail "--version printed '$version'"

# A scripted game from the installed data: stage 1, its clear, the desert
# stage and its boss. Dumps and pictures must equal those of the build the
# package came from, byte for byte.
play() {  # play PROGRAM OUTDIR
  mkdir -p "$2"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$1" --headless --seed 7 \
    --script "$here/../../packaging/screenshots.script" --steps 1300 \
    --dump 900:"$2/stage.json" --dump 1280:"$2/boss.json" --shot 1280:"$2/boss.png" \
    --sound-log "$2/sound.log"
}
play "$game" "$work/installed" || fail "the installed game failed its scripted run"
play "$built" "$work/built" || fail "the built game failed its scripted run"
grep -q '"Stage":2' "$work/installed/boss.json" || fail "the scripted game did not reach stage 2"
for f in stage.json boss.json boss.png sound.log; do
  cmp -s "$work/installed/$f" "$work/built/$f" || fail "$f differs between the installed and the built game"
done

# The installed tree still plays after it is moved as a whole; without its
# data the program names where it looked in one line and exits with 1.
mkdir -p "$work/moved/games" "$work/moved/share/games" "$work/alone/games"
cp "$game" "$work/moved/games/" && cp -r /usr/share/games/skyrend "$work/moved/share/games/"
play "$work/moved/games/skyrend" "$work/moved-run" || fail "a moved copy of the tree does not play"
cp "$game" "$work/alone/games/"
set +e
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$work/alone/games/skyrend" --headless --steps 1 \
  2>"$work/alone.err"
code=$?
set -e
[ "$code" -eq 1 ] || fail "without data the program exited with $code, not 1"
[ "$(wc -l <"$work/alone.err")" -eq 1 ] && grep -q "$work/alone/share/games/skyrend" "$work/alone.err" ||
  fail "without data the program said: $(cat "$work/alone.err")"

# Where desktops, software centres and man look.
desktop=/usr/share/applications/$app.desktop
[ -f "$desktop" ] || fail "no desktop entry at $desktop"
desktop-file-validate "$desktop" || fail "the installed desktop entry does not validate"
grep -qx "Exec=$game" "$desktop" || fail "the desktop entry does not start $game"
grep -qx "Icon=$app" "$desktop" || fail "the desktop entry names another icon"
for size in 16 22 24 32 48 64 128 256 512; do
  [ -f "/usr/share/icons/hicolor/${size}x$size/apps/$app.png" ] || fail "no ${size} px icon"
done
[ -f "/usr/share/icons/hicolor/scalable/apps/$app.svg" ] || fail "no scalable icon"
metainfo=/usr/share/metainfo/$app.metainfo.xml
[ -f "$metainfo" ] || fail "no AppStream data at $metainfo"
appstreamcli validate --no-net "$metainfo" >"$work/as.log" || { cat "$work/as.log" >&2; fail "the installed AppStream data does not validate"; }
[ "$(man -w 6 skyrend)" = /usr/share/man/man6/skyrend.6.gz ] || fail "man does not find skyrend(6)"
man 6 skyrend 2>&1 >/dev/null | grep . && fail "man warns about skyrend(6)"

# Removed, nothing of it is left.
remove
installed && fail "skyrend is still installed after removal"
while read -r f; do
  [ -e "$f" ] && fail "$f is left after removal"
done <"$work/files"
for d in /usr/share/games/skyrend /usr/share/doc/skyrend; do
  [ -e "$d" ] && fail "$d is left after removal"
done
echo "install test: installed, played, found and removed cleanly"
