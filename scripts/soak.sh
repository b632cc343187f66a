#!/usr/bin/env bash
# Long runs that look for what short tests miss: memory errors, undefined
# behaviour and slow leaks.
#
#   sim      velmora-sim plays every level (or a range) N games each, one
#            process per level, by default in the AddressSanitizer +
#            UndefinedBehaviorSanitizer build. Any sanitizer report or a failed
#            process fails the soak. Summary: <out>/sim.csv, one row per game.
#   program  the real program in a window for a number of minutes, driven by
#            the scripted session of tests/soak (new game, moves, focus lost
#            and back, main menu and back, options, full screen, quit and
#            restart in the same folder), by default in the normal build.
#            Memory per round: <out>/program.csv. Fails if memory keeps growing.
#   all      both, one after the other.
#
# Options:
#   --games N        games per level (sim, default 1)
#   --levels A-B     level range (sim, default 1-100); a single number works too
#   --seed N         first seed (sim, default 1); game g of a level uses seed+g-1
#   --minutes M      length of the program run (default 5; decimals allowed)
#   --sanitize       use the sanitizer build (default for sim)
#   --no-sanitize    use the normal build (default for program)
#   --out DIR        where the summaries go (default build/test-output/soak)
#   --build DIR      an existing build folder to use as it is, without
#                    configuring or building (the test suite's short soak)
#
# Windows go to $DISPLAY when it is set, otherwise to a private Xvfb with a
# window manager started here. Sound goes to SDL's dummy driver.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

mode="${1:-all}"
[ $# -gt 0 ] && shift
games=1
levels="1-100"
seed=1
minutes=5
sanitize=""
out="$root/build/test-output/soak"
prebuilt=""

usage() { sed -n '2,28p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 2; }

while [ $# -gt 0 ]; do
  case "$1" in
    --games) games="$2"; shift 2 ;;
    --levels) levels="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --minutes) minutes="$2"; shift 2 ;;
    --sanitize) sanitize=1; shift ;;
    --no-sanitize) sanitize=0; shift ;;
    --out) out="$2"; shift 2 ;;
    --build) prebuilt="$2"; shift 2 ;;
    -h|--help) usage ;;
    *) echo "soak: unknown option $1" >&2; usage ;;
  esac
done
case "$mode" in sim|program|all) ;; *) usage ;; esac

first="${levels%-*}"
last="${levels#*-}"
if ! [[ "$first" =~ ^[0-9]+$ && "$last" =~ ^[0-9]+$ && "$games" =~ ^[0-9]+$ && "$seed" =~ ^[0-9]+$ ]] ||
   [ "$first" -lt 1 ] || [ "$last" -gt 100 ] || [ "$first" -gt "$last" ] || [ "$games" -lt 1 ]; then
  echo "soak: bad --levels, --games or --seed" >&2
  exit 2
fi
if ! [[ "$minutes" =~ ^[0-9]+(\.[0-9]+)?$ ]]; then
  echo "soak: bad --minutes" >&2
  exit 2
fi
mkdir -p "$out"

export SDL_AUDIODRIVER=dummy
export VELMORA_HEADLESS=1

# Configures a build folder the first time and builds only the given targets.
build_targets() {
  local build="$1" sanitized="$2"; shift 2
  [ -n "$prebuilt" ] && return
  if [ ! -f "$build/CMakeCache.txt" ]; then
    if [ "$sanitized" = 1 ]; then
      cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_BUILD_BENCH=OFF
    else
      cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
  fi
  cmake --build "$build" -j2 --target "$@"
}

build_dir() {
  if [ -n "$prebuilt" ]; then echo "$prebuilt"
  elif [ "$1" = 1 ]; then echo "$root/build-asan"
  else echo "$root/build"; fi
}

# Lines by which a sanitizer announces a finding on standard error.
sanitizer_pattern='ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|SUMMARY: (Address|Leak|UndefinedBehavior)Sanitizer'

run_sim() {
  local sanitized="${sanitize:-1}"
  local build
  build="$(build_dir "$sanitized")"
  build_targets "$build" "$sanitized" velmora-sim velmora_levels
  local sim="$build/game/velmora-sim" csv="$out/sim.csv" log="$out/sim.log"
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
  echo "level,game,seed,outcome,moves,score,simulated_s,level_wall_s,exit_code,sanitizer_reports" > "$csv"
  : > "$log"
  local failed=0 reports_total=0 games_total=0 moves_total=0
  local start_all
  start_all=$(date +%s.%N)
  for level in $(seq "$first" "$last"); do
    local file
    file="$(printf '%s/game/levels/level%03d.txt' "$build" "$level")"
    local stdout_file="$out/.sim-stdout" stderr_file="$out/.sim-stderr"
    local t0 t1 rc=0
    t0=$(date +%s.%N)
    "$sim" --seed "$seed" --games "$games" "$file" > "$stdout_file" 2> "$stderr_file" || rc=$?
    t1=$(date +%s.%N)
    local wall reports
    wall=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", b - a }')
    reports=$(grep -cE "$sanitizer_pattern" "$stderr_file" || true)
    {
      echo "== level $level (exit $rc, $wall s)"
      cat "$stdout_file"
      cat "$stderr_file"
    } >> "$log"
    # "level007.txt game 2: won  moves 120  score 4000  time 310.2 s"
    local rows
    rows=$(awk -v level="$level" -v seed="$seed" -v wall="$wall" -v rc="$rc" -v reports="$reports" '
      / game [0-9]+: / {
        game = $3; sub(":", "", game)
        printf "%d,%d,%d,%s,%d,%d,%s,%s,%d,%d\n", level, game, seed + game - 1, $4, $6, $8, $10, wall, rc, reports
      }' "$stdout_file")
    if [ -n "$rows" ]; then echo "$rows" >> "$csv"; fi
    local played
    played=$(printf '%s' "$rows" | grep -c . || true)
    games_total=$((games_total + played))
    moves_total=$((moves_total + $(awk -F, '{ s += $5 } END { print s + 0 }' <<< "$rows")))
    reports_total=$((reports_total + reports))
    if [ "$rc" -ne 0 ] || [ "$reports" -ne 0 ] || [ "$played" -ne "$games" ]; then
      echo "soak sim: level $level failed (exit $rc, $reports sanitizer lines, $played of $games games)" >&2
      grep -E -A20 "$sanitizer_pattern" "$stderr_file" | head -60 >&2 || true
      failed=1
    fi
    printf 'level %3d: %d games, %s s\n' "$level" "$played" "$wall"
  done
  rm -f "$out/.sim-stdout" "$out/.sim-stderr"
  local wall_all
  wall_all=$(awk -v a="$start_all" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
  echo "soak sim: levels $first-$last x $games games = $games_total games, $moves_total moves," \
       "$wall_all s wall, $reports_total sanitizer reports ($( [ "$sanitized" = 1 ] && echo sanitized || echo normal build))"
  echo "soak sim: summary $csv, full output $log"
  return "$failed"
}

xvfb_pid=""
wm_pid=""
cleanup() { kill $wm_pid $xvfb_pid 2>/dev/null || true; }
trap cleanup EXIT

ensure_display() {
  [ -n "${DISPLAY:-}" ] && return
  local n=$(( 90 + RANDOM % 100 ))
  while [ -e "/tmp/.X${n}-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1024x768x24 -noreset -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$n"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  openbox >/dev/null 2>&1 &
  wm_pid=$!
}

run_program() {
  local sanitized="${sanitize:-0}"
  local build
  build="$(build_dir "$sanitized")"
  build_targets "$build" "$sanitized" velmora_soak_tests velmora velmora_levels
  ensure_display
  local seconds
  seconds=$(awk -v m="$minutes" 'BEGIN { printf "%d", m * 60 }')
  local preload="${LD_PRELOAD:-}" asan_options="${ASAN_OPTIONS:-}"
  if [ "$sanitized" = 1 ]; then
    # The leak checker as the test suite runs it for window tests.
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
    export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
    export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/lsan_suppressions.txt:print_suppressions=0}"
    # shellcheck source=scripts/window_leak_env.sh
    . "$root/scripts/window_leak_env.sh"
    preload="$VELMORA_WINDOW_PRELOAD"
    asan_options="$VELMORA_WINDOW_ASAN_OPTIONS"
  fi
  echo "soak program: $seconds s in $build on $DISPLAY"
  local t0 rc=0
  t0=$(date +%s)
  (cd "$build/tests" &&
   VELMORA_SOAK_SECONDS="$seconds" VELMORA_SOAK_CSV="$out/program.csv" \
   LD_PRELOAD="$preload" ASAN_OPTIONS="$asan_options" \
     timeout -s KILL $((seconds + 600)) ./velmora_soak_tests --gtest_filter='ProgramSoak.*') || rc=$?
  echo "soak program: exit $rc after $(( $(date +%s) - t0 )) s; memory per round in $out/program.csv"
  return "$rc"
}

status=0
case "$mode" in
  sim) run_sim || status=1 ;;
  program) run_program || status=1 ;;
  all)
    run_sim || status=1
    run_program || status=1
    ;;
esac
exit "$status"
