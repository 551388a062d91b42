# Sourced by the window tests: a fresh Xvfb on a free display in FIRST..LAST,
# the game's environment for it, and `fail` saying what went wrong.
#   . xvfb.sh; start_xvfb NAME OUTDIR FIRST LAST
# Sets DISPLAY and `xvfb` (its process id); the caller stops it.

fail() { echo "$test_name: $*" >&2; exit 1; }

start_xvfb() {
  test_name=$1
  local out=$2 n disp=
  for n in $(seq "$3" "$4"); do
    [ -e "/tmp/.X$n-lock" ] || { disp=":$n"; break; }
  done
  [ -n "$disp" ] || fail "no free X display"
  Xvfb "$disp" -screen 0 1024x768x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
  xvfb=$!
  export DISPLAY=$disp SDL_AUDIODRIVER=dummy
  unset SDL_VIDEODRIVER
  # The X and D-Bus client libraries keep a few allocations to the end of
  # the process, some in driver modules already unloaded by then; the
  # game's own memory is leak-checked by the headless tests.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  # A busy machine may take a while to bring the server up.
  for _ in $(seq 150); do xdotool getdisplaygeometry >/dev/null 2>&1 && return 0; sleep 0.2; done
  kill "$xvfb" 2>/dev/null
  fail "Xvfb did not start"
}
