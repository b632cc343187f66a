#!/usr/bin/env bash
# Installs what is missing, builds everything (game, data tree, tools) and
# starts the game from its build folder, where it keeps its settings, score
# table, saved game and log.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" "$root/build"
cd "$root/build/game"
exec ./velmora
