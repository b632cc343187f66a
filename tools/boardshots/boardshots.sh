#!/usr/bin/env bash
# Draws the boards of a few shipped levels with the game's own board drawing
# and writes them as one picture to docs/levels_boards.png.
#
#   tools/boardshots/boardshots.sh [build-dir] [level...]
#
# Needs velmora-boardshots and the data tree in <build-dir>/game
# (cmake --build <build-dir> --target velmora-boardshots velmora_data_pack).
# Windows go to $DISPLAY when it is set, otherwise to a private Xvfb.
# BOARDSHOTS_OUT=path writes the picture somewhere else.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build}"
[ $# -gt 0 ] && shift
# One board of each kind of shape: small hexagon, moat with bridges, spokes,
# island and lagoon, star in a ring, labyrinth, chain of hexagons and the last.
levels=("$@")
[ ${#levels[@]} -gt 0 ] || levels=(1 14 23 35 58 74 81 100)
tool="$build/game/velmora-boardshots"
out="${BOARDSHOTS_OUT:-$root/docs/levels_boards.png}"
[ -x "$tool" ] || { echo "boardshots: $tool not built (cmake --build $build --target velmora-boardshots velmora_data_pack)" >&2; exit 1; }

export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export VELMORA_HEADLESS=1
xvfb_pid=""
cleanup() { [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  n=$(( 90 + RANDOM % 100 ))
  while [ -e "/tmp/.X${n}-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1024x768x24 -noreset -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$n"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi
"$tool" "$out" "${levels[@]}"
