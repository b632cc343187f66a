#!/usr/bin/env bash
# Installs the Debian packages Velmora needs, skipping those already present,
# then configures and builds the project.
#
# Usage: scripts/setup.sh [--bench] [build-dir] [extra cmake args...]
#   --bench                also install the peer game the start-up benchmark
#                          measures beside Velmora (same as SETUP_FOR_BENCH=1);
#                          neither the build nor the tests need it
#   SETUP_FOR_TESTS=1      also install what the test suite needs (the test
#                          command sets it)
#   SETUP_PACKAGES_ONLY=1  install packages and stop
set -euo pipefail

# Building the game, its data tree and its tools, and running it.
BUILD_PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libx11-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri
  libpng-dev libjpeg-dev zlib1g-dev libxmp-dev
  libcairo2-dev fonts-dejavu-core
)
# The test suite, the sanitizer and fuzz builds, the benchmarks and the
# package checks: a private X server and window manager, input and
# screenshots from outside, independent decoders (a module player, sox,
# Pillow), the desktop-file, AppStream and Debian package checkers.
TEST_PACKAGES=(
  git clang-14 libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth xdotool imagemagick openbox x11-utils
  openmpt123 sox python3-pil
  desktop-file-utils appstream lintian dpkg-dev file
)
# Measuring only: the peer game of velmora_startup_bench.
BENCH_PACKAGES=(
  five-or-more
)

if [ "${1:-}" = "--bench" ]; then
  SETUP_FOR_BENCH=1
  shift
fi

packages=("${BUILD_PACKAGES[@]}")
if [ "${SETUP_FOR_TESTS:-0}" = "1" ]; then packages+=("${TEST_PACKAGES[@]}"); fi
if [ "${SETUP_FOR_BENCH:-0}" = "1" ]; then packages+=("${BENCH_PACKAGES[@]}"); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "${SETUP_PACKAGES_ONLY:-0}" = "1" ]; then exit 0; fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
shift || true
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build" -j2
