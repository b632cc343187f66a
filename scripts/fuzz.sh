#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, in build-fuzz/) and runs each one from a copy of
# its seed corpus, so the committed corpus never grows. Fails when any target
# crashes, reports a sanitizer error, leaks, times out or runs out of memory;
# the input that did it is kept in the run folder printed at the end.
#
# Usage: scripts/fuzz.sh [seconds-per-target] [target...]
#   seconds-per-target   default 20
#   target               e.g. xml png; default every target
# Environment:
#   VELMORA_FUZZ_JOBS=2        run two targets side by side (default 1)
#   VELMORA_FUZZ_RUNS=1000000  stop a target after this many executions
#                              even before its time is up
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

seconds="${1:-20}"
shift || true
jobs="${VELMORA_FUZZ_JOBS:-1}"
build="$root/build-fuzz"

SETUP_FOR_TESTS=1 SETUP_PACKAGES_ONLY=1 "$root/scripts/setup.sh"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORA_FUZZ=ON -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=OFF -DVELMORA_BUILD_DATA=OFF >/dev/null
cmake --build "$build" -j2 --target velmora_fuzzers

targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  for binary in "$build"/fuzz/velmora-fuzz-*; do targets+=("${binary##*/velmora-fuzz-}"); done
fi

run_folder="$build/runs/$(date +%Y%m%d-%H%M%S)"
mkdir -p "$run_folder"

dictionary_for() {
  case "$1" in
    xml|sequence_sprite) echo "$root/fuzz/dict/xml.dict" ;;
    property_file|window_file|sheet_sprite|field_save|current_game) echo "$root/fuzz/dict/property.dict" ;;
    wav) echo "$root/fuzz/dict/wav.dict" ;;
    dds) echo "$root/fuzz/dict/dds.dict" ;;
    resource_pack) echo "$root/fuzz/dict/resource_pack.dict" ;;
  esac
}

# Runs one target and writes "<target> <executions> <seconds> <ok|FAILED>" to
# its result file; the libFuzzer output goes to <target>.log.
run_target() {
  local target="$1"
  local binary="$build/fuzz/velmora-fuzz-$target"
  local work="$run_folder/$target"
  mkdir -p "$work/corpus" "$work/artifacts"
  if [ ! -x "$binary" ]; then
    echo "$target 0 0 MISSING" >"$work/result"
    return
  fi
  if [ -d "$root/fuzz/corpus/$target" ]; then cp -r "$root/fuzz/corpus/$target/." "$work/corpus/"; fi
  local options=(-timeout=10 -rss_limit_mb=2048 -print_final_stats=1
                 -artifact_prefix="$work/artifacts/")
  options+=(-max_total_time="$seconds")
  if [ -n "${VELMORA_FUZZ_RUNS:-}" ]; then options+=(-runs="$VELMORA_FUZZ_RUNS"); fi
  local dictionary
  dictionary="$(dictionary_for "$target")"
  if [ -n "$dictionary" ]; then options+=(-dict="$dictionary"); fi
  local start status=ok
  start=$(date +%s)
  "$binary" "${options[@]}" "$work/corpus" >"$work/log" 2>&1 || status=FAILED
  local executions
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)
  echo "$target ${executions:-?} $(( $(date +%s) - start )) $status" >"$work/result"
}

running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then wait -n || true; running=$((running - 1)); fi
  run_target "$target" &
  running=$((running + 1))
done
wait

failed=0
printf '%-16s %12s %8s  %s\n' target executions seconds result
for target in "${targets[@]}"; do
  read -r name executions elapsed status <"$run_folder/$target/result"
  printf '%-16s %12s %8s  %s\n' "$name" "$executions" "$elapsed" "$status"
  if [ "$status" != ok ]; then
    failed=1
    echo "  log: $run_folder/$target/log"
    ls "$run_folder/$target/artifacts" | sed "s|^|  input: $run_folder/$target/artifacts/|"
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "Fuzzing found a problem." >&2
  exit 1
fi
echo "Fuzzing: every target ran clean."
