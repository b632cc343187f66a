#!/bin/bash
# The rules core builds on its own: configured without the game, CMake never
# looks for SDL, OpenGL or the image and module libraries, so a core file
# that needed one of them would fail to compile here.
set -eu
src=${1:?source folder}
work=${2:?scratch folder}
shift 2  # the rest: extra CMake settings, such as a compiler launcher
rm -rf "$work"
cmake -S "$src" -B "$work" -DVELMORA_BUILD_GAME=OFF -DVELMORA_BUILD_DATA=OFF \
    -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=OFF -DVELMORA_WERROR=ON "$@" >"$work.log" 2>&1 ||
    { cat "$work.log"; exit 1; }
if grep -v '^//' "$work/CMakeCache.txt" | grep -qiE 'sdl2|opengl|libxmp'; then
    echo "the core-only configuration looked for a library of the engine:"
    grep -v '^//' "$work/CMakeCache.txt" | grep -iE 'sdl2|opengl|libxmp' | head
    exit 1
fi
cmake --build "$work" -j2 --target velmora_core
