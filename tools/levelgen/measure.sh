#!/usr/bin/env bash
# Plays every shipped level with the bots of velmora-sim, in its fast
# measuring mode, and rewrites the bot columns of docs/levels.md.
#
#   tools/levelgen/measure.sh [build-dir] [games-per-level] [first-level] [last-level] [bots]
#
# bots is a space-separated list of strong, casual and novice (default: all
# three). Game k of a level uses seed k (seeds 1 to games-per-level), so a run
# is repeatable. MEASURE_LEVELS="31 45 67" measures just those levels instead
# of first to last. The figures land in assets/levels/bot_results.txt, one line
# per bot and level: "level games wins median-moves" for the strong bot,
# "casual level games wins median-moves" (and "novice ...") for the others.
# Levels and bots outside this run keep their earlier figures. Runs two levels
# at a time.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build}"
games="${2:-50}"
first="${3:-1}"
last="${4:-100}"
bots="${5:-strong casual novice}"
sim="${VELMORA_SIM:-$build/game/velmora-sim}"
gen="$build/game/velmora-levelgen"
levels="$build/game/levels"
results="$root/assets/levels/bot_results.txt"
jobs="${MEASURE_JOBS:-2}"
chosen="${MEASURE_LEVELS:-$(seq -s ' ' "$first" "$last")}"

for bot in $bots; do
  case "$bot" in
    strong | casual | novice) ;;
    *) echo "measure: unknown bot $bot (strong, casual or novice)" >&2; exit 2 ;;
  esac
done

for tool in "$sim" "$gen"; do
  [ -x "$tool" ] || { echo "measure: $tool not built (cmake --build $build --target velmora-sim velmora-levelgen)" >&2; exit 1; }
done
mkdir -p "$levels"
"$gen" "$root/assets/levels/levels.txt" "$levels"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One bot on one level: "[bot ]level games wins median-moves" from the
# per-game lines ("level007.txt game 3: won  moves 88  score ...").
measure_level() {
  local bot="$1" n="$2" file prefix=""
  file="$(printf '%s/level%03d.txt' "$levels" "$n")"
  [ "$bot" = strong ] || prefix="$bot "
  "$sim" --fast --bot "$bot" --seed 1 --games "$games" "$file" 2>/dev/null |
    awk -v n="$n" -v prefix="$prefix" '
      / game [0-9]+: / { games++; if ($4 == "won") wins++; moves[games] = $6 }
      END {
        if (games == 0) exit 1
        # median of the moves, the lower middle for an even count
        for (i = 1; i <= games; i++) for (j = i + 1; j <= games; j++)
          if (moves[j] < moves[i]) { t = moves[i]; moves[i] = moves[j]; moves[j] = t }
        printf "%s%d %d %d %d\n", prefix, n, games, wins + 0, moves[int((games + 1) / 2)]
      }' > "$work/$bot.$n"
}
export -f measure_level
export sim levels games work

# The machine may be shared: the header says how long the run took and how
# busy the machine was at its start and end, so the time reads fairly.
load_now() { cut -d' ' -f1 /proc/loadavg; }
describe_levels() {
  if [ -n "${MEASURE_LEVELS:-}" ]; then echo "$MEASURE_LEVELS"; else echo "$first-$last"; fi
}
load_start="$(load_now)"
started=$SECONDS

for bot in $bots; do
  for n in $chosen; do echo "$bot $n"; done
done | xargs -P "$jobs" -L 1 bash -c 'measure_level "$0" "$1"'
took=$((SECONDS - started))
load_end="$(load_now)"

# Merge with the figures of levels and bots not measured this time. A line of
# the strong bot starts with its level number; the others with the bot's name.
old_line() {
  local bot="$1" n="$2"
  [ -f "$results" ] || return 0
  if [ "$bot" = strong ]; then
    awk -v n="$n" '$1 == n' "$results"
  else
    awk -v b="$bot" -v n="$n" '$1 == b && $2 == n' "$results"
  fi
}
{
  echo "# velmora-sim bots in measuring mode, $games games per level (seeds 1 to $games), $(date -u +%Y-%m-%d), bots measured: $bots; levels $(describe_levels) took $took s with $jobs jobs, load average $load_start at the start and $load_end at the end"
  # A run of fewer than all three bots or not all levels keeps saying how the
  # other figures were measured.
  if { [ "$(echo $bots | wc -w)" -lt 3 ] || [ "$(echo $chosen | wc -w)" -lt 100 ]; } && [ -f "$results" ]; then
    grep '^#' "$results" || true
  fi
  for bot in strong casual novice; do
    for n in $(seq 1 100); do
      if [ -s "$work/$bot.$n" ]; then
        cat "$work/$bot.$n"
      else
        old_line "$bot" "$n"
      fi
    done
  done
} > "$work/results"
mv "$work/results" "$results"

"$gen" "$root/assets/levels/levels.txt" --doc "$root/docs/levels.md" "$results"
echo "measure: $took s; wrote $results, docs/levels.md and docs/levels_curve.png"
