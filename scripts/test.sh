#!/usr/bin/env bash
# Builds Velmora and runs the whole test suite: once in a normal build and once
# with AddressSanitizer and UndefinedBehaviorSanitizer, then runs every fuzz
# target for a short while. Installs missing Debian packages first. Tests that
# need a window run against a private Xvfb server with a window manager; sound
# goes to SDL's dummy driver.
#
# Usage: scripts/test.sh            normal and sanitizer builds
#        VELMORA_TEST_SANITIZE=0 scripts/test.sh   normal build only
#        VELMORA_FUZZ_SECONDS=5 scripts/test.sh    shorter fuzzing (default 20 s a target)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

SETUP_FOR_TESTS=1 SETUP_PACKAGES_ONLY=1 "$root/scripts/setup.sh"

export SDL_AUDIODRIVER=dummy
export VELMORA_HEADLESS=1          # message boxes go to the log, never to the screen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# A private X display for the tests that open a window.
display_number=$(( 90 + RANDOM % 100 ))
while [ -e "/tmp/.X${display_number}-lock" ]; do display_number=$((display_number + 1)); done
Xvfb ":${display_number}" -screen 0 1024x768x24 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":${display_number}"
cleanup() { kill "$wm_pid" "$xvfb_pid" 2>/dev/null || true; }
wm_pid=""
trap cleanup EXIT
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm_pid=$!

# Warnings are errors here, and the tests and benchmarks are on even in a
# build folder that scripts/play.sh configured without them.
build_suite() {
  local build="$1"; shift
  cmake -S "$root" -B "$build" -DVELMORA_WERROR=ON -DVELMORA_BUILD_TESTS=ON -DVELMORA_BUILD_BENCH=ON "$@"
  cmake --build "$build" -j2
}

build_suite "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd "$root/build" && ctest --output-on-failure -j2 --timeout 600)

if [ "${VELMORA_TEST_SANITIZE:-1}" = "1" ]; then
  build_suite "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_BUILD_BENCH=OFF
  export LSAN_OPTIONS="suppressions=$root/tests/lsan_suppressions.txt:print_suppressions=0"
  (cd "$root/build-asan" && ctest --output-on-failure -j2 --timeout 900 -LE display)
  # Tests that open a window run with the GL driver loaded from the start, so
  # that the leak checker can tell its blocks from ours (see the sourced file).
  # shellcheck source=scripts/window_leak_env.sh
  . "$root/scripts/window_leak_env.sh"
  (cd "$root/build-asan" && LD_PRELOAD="$VELMORA_WINDOW_PRELOAD" ASAN_OPTIONS="$VELMORA_WINDOW_ASAN_OPTIONS" \
     ctest --output-on-failure -j2 --timeout 900 -L display)
fi
# Every fuzz target briefly, two side by side, from a copy of its seed corpus.
VELMORA_FUZZ_JOBS=2 "$root/scripts/fuzz.sh" "${VELMORA_FUZZ_SECONDS:-20}"
echo "All Velmora tests passed."
