#!/usr/bin/env bash
# Plays every shipped level with the bot of velmora-sim and rewrites the bot
# columns of docs/levels.md.
#
#   tools/levelgen/measure.sh [build-dir] [games-per-level] [first-level] [last-level]
#
# Game k of a level uses seed k (seeds 1 to games-per-level), so a run is
# repeatable. The figures land in assets/levels/bot_results.txt, one line per
# level: level, games, wins, median moves. Levels outside the range keep
# their earlier figures. Runs two levels at a time.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build}"
games="${2:-50}"
first="${3:-1}"
last="${4:-100}"
sim="${VELMORA_SIM:-$build/game/velmora-sim}"
gen="$build/game/velmora-levelgen"
levels="$build/game/levels"
results="$root/assets/levels/bot_results.txt"
jobs="${MEASURE_JOBS:-2}"

for tool in "$sim" "$gen"; do
  [ -x "$tool" ] || { echo "measure: $tool not built (cmake --build $build --target velmora-sim velmora-levelgen)" >&2; exit 1; }
done
mkdir -p "$levels"
"$gen" "$root/assets/levels/levels.txt" "$levels"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One level: "level games wins median-moves" from the per-game lines
# ("level007.txt game 3: won  moves 88  score ...").
measure_level() {
  local n="$1" file
  file="$(printf '%s/level%03d.txt' "$levels" "$n")"
  "$sim" --seed 1 --games "$games" "$file" 2>/dev/null |
    awk -v n="$n" '
      / game [0-9]+: / { games++; if ($4 == "won") wins++; moves[games] = $6 }
      END {
        if (games == 0) exit 1
        # median of the moves, the lower middle for an even count
        for (i = 1; i <= games; i++) for (j = i + 1; j <= games; j++)
          if (moves[j] < moves[i]) { t = moves[i]; moves[i] = moves[j]; moves[j] = t }
        printf "%d %d %d %d\n", n, games, wins + 0, moves[int((games + 1) / 2)]
      }' > "$work/$n"
}
export -f measure_level
export sim levels games work

seq "$first" "$last" | xargs -P "$jobs" -I{} bash -c 'measure_level {}'

# Merge with the figures of levels not measured this time.
{
  echo "# velmora-sim bot, $games games per level (seeds 1 to $games), $(date -u +%Y-%m-%d)"
  for n in $(seq 1 100); do
    if [ -s "$work/$n" ]; then
      cat "$work/$n"
    elif [ -f "$results" ]; then
      awk -v n="$n" '$1 == n' "$results"
    fi
  done
} > "$work/results"
mv "$work/results" "$results"

"$gen" "$root/assets/levels/levels.txt" --doc "$root/docs/levels.md" "$results"
echo "measure: wrote $results and docs/levels.md"
