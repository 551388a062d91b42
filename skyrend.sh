#!/usr/bin/env bash
# Set-up, build and run in one place:
#   ./skyrend.sh play [game options]   install what is missing, build, play
#   ./skyrend.sh test                  install what is missing, build with
#                                      sanitizers, run every test
#   ./skyrend.sh bench [bench options] build optimised and run the benchmarks
set -euo pipefail
cd "$(dirname "$0")"

RUNTIME_PACKAGES=(
  build-essential cmake pkg-config libstb-dev
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libcairo2-dev libgif-dev libjpeg-dev libfontconfig-dev
  timgm6mb-soundfont fonts-wqy-microhei fonts-liberation2
)
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool imagemagick)
# The libraries our effects are measured against; the game does not use them.
BENCH_PACKAGES=(libsdl2-gfx-dev libpixman-1-dev)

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

case "${1:-}" in
  play)
    shift
    install_missing "${RUNTIME_PACKAGES[@]}"
    build out/play -DCMAKE_BUILD_TYPE=Release -DSKYREND_TESTS=OFF
    exec out/play/skyrend "$@"
    ;;
  test)
    install_missing "${RUNTIME_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    build out/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKYREND_SANITIZE=ON -DSKYREND_TESTS=ON
    export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ctest --test-dir out/test --output-on-failure -j"$(jobs)"
    ;;
  bench)
    shift
    install_missing "${RUNTIME_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
    build out/bench -DCMAKE_BUILD_TYPE=Release -DSKYREND_TESTS=OFF -DSKYREND_BENCH=ON
    # Any arguments go to every benchmark, e.g. --benchmark_repetitions=5
    # --benchmark_report_aggregates_only=true for medians.
    for b in effects_bench reference_bench frame_bench; do
      out/bench/"$b" "$@"
    done
    ;;
  *)
    echo "usage: $0 play [game options] | test | bench [benchmark options]" >&2
    exit 2
    ;;
esac
