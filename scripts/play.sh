#!/usr/bin/env bash
# Installs what is missing, builds everything (game, data tree, tools) and
# starts the game from its build folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" "$root/build"
cd "$root/build/game"
if [ -x ./velmora ]; then
  exec ./velmora
fi
# Until the window exists, play the shipped levels headless with the bot.
exec ./velmora-sim --seed 1 levels/level001.txt
