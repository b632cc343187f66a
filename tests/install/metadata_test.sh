#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo, as installed, pass their
# validators with no error and no warning.
# Usage: metadata_test.sh <build folder>
set -uo pipefail
build="$(realpath "$1")"
if ! command -v desktop-file-validate >/dev/null || ! command -v appstreamcli >/dev/null; then
  echo "skipped: needs desktop-file-validate (desktop-file-utils) and appstreamcli (appstream)"
  exit 77
fi
failed=0
for desktop in "$build"/dist/*.desktop; do
  out="$(desktop-file-validate "$desktop" 2>&1)"
  if [ -n "$out" ]; then echo "$out"; echo "FAIL: $desktop"; failed=1; fi
done
for metainfo in "$build"/dist/*.metainfo.xml; do
  out="$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1)"
  status=$?
  echo "$out"
  # Pedantic notes are advice; errors and warnings fail.
  if [ "$status" -ne 0 ] || grep -qE '^[EW]: ' <<<"$out"; then echo "FAIL: $metainfo"; failed=1; fi
done
[ "$failed" -eq 0 ] && echo "desktop entry and metainfo are valid"
exit "$failed"
