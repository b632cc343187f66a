#!/usr/bin/env bash
# Installs what is missing for building and playing, builds the game, its
# data tree and its tools (not the tests) and starts the game from its build
# folder, where it keeps its settings, score table, saved game and log.
# Arguments go to the game (--windowed, --fullscreen, --help ...).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" "$root/build" -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=OFF
exec "$root/build/game/velmora" "$@"
