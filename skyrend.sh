#!/usr/bin/env bash
# Set-up, build and run in one place:
#   ./skyrend.sh play [game options]   install what is missing, build, play
#   ./skyrend.sh test                  install what is missing, build with
#                                      sanitizers, run every test
#   ./skyrend.sh test quick            the same without the slow tests (whole
#                                      games, the soak, the real window, the
#                                      package)
#   ./skyrend.sh bench [bench options] build optimised and run the benchmarks,
#                                      then the window beside the floor
#   ./skyrend.sh bench window [options] only the window beside the floor
#                                      (bench/window_vs_floor.sh)
#   ./skyrend.sh package               build the Debian package into out/package/
#   ./skyrend.sh screenshots           retake docs/screenshots/ with the
#                                      headless runner
#   ./skyrend.sh web [--build-only]    build the browser version in out/web/
#                                      and serve it on http://127.0.0.1:8000/
set -euo pipefail
cd "$(dirname "$0")"

RUNTIME_PACKAGES=(
  build-essential cmake pkg-config libstb-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libenet-dev
  libcairo2-dev libgif-dev libjpeg-dev libfontconfig-dev
  timgm6mb-soundfont fonts-wqy-microhei fonts-liberation2
)
TEST_PACKAGES=(libsdl2-image-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool imagemagick)
# The browser build, its music, and the browser its tests drive.
WEB_PACKAGES=(emscripten fluidsynth vorbis-tools opus-tools libstb-dev chromium nodejs)
# The libraries our effects are measured against; the game does not use them.
BENCH_PACKAGES=(libsdl2-gfx-dev libpixman-1-dev)
# Building the .deb (dpkg-shlibdeps, file) and checking it and its desktop
# files the way distributions do.
PACKAGE_PACKAGES=(dpkg-dev file lintian desktop-file-utils appstream man-db)

say() { printf 'skyrend: %s\n' "$*" >&2; }

# Installs the Debian packages that are not there yet; quiet when all are.
install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  say "installing ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { say "need root (or sudo) to install: ${missing[*]}"; exit 1; }
    sudo=(sudo)
  fi
  if ! "${sudo[@]}" apt-get update -qq ||
     ! DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; then
    say "could not install ${missing[*]} with apt-get; install them by hand and run again"
    exit 1
  fi
}

jobs() { nproc 2>/dev/null || echo 2; }

build() {  # build DIR cmake-args...
  local dir=$1; shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j"$(jobs)"
}

# An optimised build without tests, installed under /usr, packed by CPack
# into out/package/, then checked by lintian and the desktop validators.
package() {
  install_missing "${RUNTIME_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
  # Debian's hardening flags (stack protector, fortified functions, read-only
  # relocations bound at start), without debugging information: the package
  # is stripped.
  local cxxflags ldflags
  cxxflags="$(dpkg-buildflags --get CXXFLAGS | sed 's/\(^\| \)-g\( \|$\)/ /') $(dpkg-buildflags --get CPPFLAGS)"
  ldflags="$(dpkg-buildflags --get LDFLAGS) -Wl,-z,now"
  build out/release -DCMAKE_BUILD_TYPE=Release -DSKYREND_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags"
  rm -rf out/package
  cpack --config out/release/CPackConfig.cmake -B out/package >/dev/null
  rm -rf out/package/_CPack_Packages
  local deb
  deb=$(ls out/package/*.deb)
  say "checking $deb"
  lintian --fail-on error,warning --display-info "$deb"
  desktop-file-validate out/release/packaging/io.github.skyrend.Skyrend.desktop
  appstreamcli validate --no-net packaging/io.github.skyrend.Skyrend.metainfo.xml >/dev/null
  say "built $deb"
}

# npm comes with some nodejs builds and conflicts with Debian's npm package
# there: install it only when it is missing.
install_npm() {
  command -v npm >/dev/null || install_missing npm
}

# The MIDI tracks rendered with the soundfont the desktop game plays them
# with, as Opus (a third of the size at no audible loss for this music) and
# as Vorbis for browsers without Opus; only tracks newer than their files
# are rendered again.
render_music() {  # render_music SOUND_DIR OUT_DIR
  local font
  for font in /usr/share/sounds/sf3/default-GM.sf3 /usr/share/sounds/sf2/default-GM.sf2 \
              /usr/share/sounds/sf2/TimGM6mb.sf2; do
    [ -e "$font" ] && break
  done
  mkdir -p "$2"
  local mid name
  for mid in "$1"/*.[Mm][Ii][Dd]; do
    name=$(basename "${mid%.*}")
    [ "$2/$name.ogg" -nt "$mid" ] && [ "$2/$name.opus" -nt "$mid" ] && continue
    fluidsynth -ni -q -F "$2/$name.wav" -r 48000 -g 0.6 "$font" "$mid" >/dev/null
    opusenc --quiet --music --bitrate 32 "$2/$name.wav" "$2/$name.opus"
    oggenc -Q -q 3 -o "$2/$name.ogg" "$2/$name.wav"
    rm -f "$2/$name.wav"
  done
}

# The page's files: the page, its service worker with the cache named by
# this build's files, the manifest and the icons the asset generator draws.
web_page() {  # web_page DATA_DIR OUT_DIR
  local files=(web/index.html web/touch.js web/manifest.webmanifest
               out/web-build/skyrend.js out/web-build/skyrend.wasm out/web-build/skyrend.data)
  cp "${files[@]}" "$2/"
  local build
  build=$(cat "${files[@]}" web/sw.js | sha256sum | cut -c1-16)
  sed "s/@BUILD@/$build/" web/sw.js > "$2/sw.js"
  local icons size
  icons=$(mktemp -d)
  "$1/skyrend-assets" --icons "$icons" skyrend
  mkdir -p "$2/icons"
  for size in 128 256 512; do
    cp "$icons/${size}x${size}/apps/skyrend.png" "$2/icons/icon-$size.png"
  done
  rm -rf "$icons"
}

# The browser version in out/web/, from the generated files of the desktop
# build in DATA_DIR: the page, the program, its data and its music.
build_web() {  # build_web DATA_DIR
  export NODE_PATH=/usr/share/nodejs  # where Debian's emscripten finds its node modules
  emcmake cmake -S . -B out/web-build -DCMAKE_BUILD_TYPE=Release -DSKYREND_WEB_DATA="$PWD/$1" >/dev/null
  cmake --build out/web-build -j"$(jobs)"
  mkdir -p out/web
  web_page "$1" out/web
  render_music "$1/SOUND" out/web/music
}

# The browser build in headless Chromium, beside the desktop build in DIR.
web_tests() {  # web_tests DIR
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  node tests/web/browser_test.mjs out/web "$1/skyrend" tests/game/sameness "$1/web-test"
}

case "${1:-}" in
  play)
    shift
    install_missing "${RUNTIME_PACKAGES[@]}"
    build out/play -DCMAKE_BUILD_TYPE=Release -DSKYREND_TESTS=OFF
    exec out/play/skyrend "$@"
    ;;
  test)
    shift
    only=()
    case "${1:-}" in
      "") ;;
      quick) only=(-LE slow) ;;
      *) echo "usage: $0 test [quick]" >&2; exit 2 ;;
    esac
    install_missing "${RUNTIME_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    build out/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKYREND_SANITIZE=ON -DSKYREND_TESTS=ON
    export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ctest --test-dir out/test --output-on-failure -j"$(jobs)" "${only[@]}"
    [ ${#only[@]} -eq 0 ] || exit 0
    # The browser version beside the desktop one, in headless Chromium.
    install_missing "${WEB_PACKAGES[@]}"
    install_npm
    build_web out/test
    web_tests out/test
    # The package as a player gets it: built, installed with apt so that its
    # dependencies are really resolved, played headless, removed.
    package
    tests/install/install_test.sh "$(ls out/package/*.deb)" out/release/skyrend
    ;;
  package)
    package
    ;;
  screenshots)
    install_missing "${RUNTIME_PACKAGES[@]}" imagemagick
    build out/play -DCMAKE_BUILD_TYPE=Release -DSKYREND_TESTS=OFF
    packaging/screenshots.sh out/play/skyrend docs/screenshots
    ;;
  web)
    shift
    install_missing "${RUNTIME_PACKAGES[@]}" "${WEB_PACKAGES[@]}"
    build out/play -DCMAKE_BUILD_TYPE=Release -DSKYREND_TESTS=OFF
    build_web out/play
    [ "${1:-}" = --build-only ] && exit 0
    exec node web/serve.mjs out/web 8000
    ;;
  bench)
    shift
    install_missing "${RUNTIME_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
    build out/bench -DCMAKE_BUILD_TYPE=Release -DSKYREND_TESTS=OFF -DSKYREND_BENCH=ON
    if [ "${1:-}" = window ]; then
      shift
      exec bench/window_vs_floor.sh out/bench "$@"
    fi
    # Any arguments go to every benchmark, e.g. --benchmark_repetitions=5
    # --benchmark_report_aggregates_only=true for medians.
    for b in effects_bench reference_bench frame_bench; do
      out/bench/"$b" "$@"
    done
    bench/window_vs_floor.sh out/bench
    ;;
  *)
    echo "usage: $0 play [game options] | test [quick] | web [--build-only] | bench [benchmark options] | bench window [options] | package | screenshots" >&2
    exit 2
    ;;
esac
