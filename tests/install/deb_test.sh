#!/usr/bin/env bash
# Builds the Debian package with CPack into a scratch folder and checks it:
# the program in /usr/games and the data, desktop files and docs in place;
# run-time dependencies from dpkg-shlibdeps name SDL2, libxmp, libpng and
# libjpeg; the unpacked program answers --version; lintian (when installed)
# finds no error.
# Usage: deb_test.sh <build folder>
set -uo pipefail
build="$(realpath "$1")"
if ! command -v cpack >/dev/null || ! command -v dpkg-shlibdeps >/dev/null; then
  echo "skipped: needs cpack and dpkg-shlibdeps (dpkg-dev)"
  exit 77
fi
scratch="$(mktemp -d /tmp/velmora-deb.XXXXXX)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$build" && cpack -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1) ||
  { cat "$scratch/cpack.log"; fail "cpack failed"; }
deb="$(ls "$scratch"/*.deb 2>/dev/null | head -n 1)"
[ -n "$deb" ] || fail "no .deb was made"
echo "package: $(basename "$deb")"

depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for library in libsdl2 libxmp libpng libjpeg; do
  grep -q "$library" <<<"$depends" || fail "Depends does not name $library"
done

dpkg-deb -x "$deb" "$scratch/unpacked" || fail "dpkg-deb -x"
id="$(sed -n 's/^Icon=//p' "$scratch/unpacked/usr/share/applications/"*.desktop)"
for file in usr/games/velmora usr/share/velmora/data/data.pk "usr/share/applications/$id.desktop" \
            "usr/share/metainfo/$id.metainfo.xml" "usr/share/icons/hicolor/256x256/apps/$id.png" \
            usr/share/man/man6/velmora.6.gz usr/share/doc/velmora/copyright usr/share/doc/velmora/changelog.gz; do
  [ -e "$scratch/unpacked/$file" ] || fail "$file is not in the package"
done
version="$("$scratch/unpacked/usr/games/velmora" --version)" || fail "the packaged program's --version failed"
[ "$version" = "velmora $(dpkg-deb -f "$deb" Version)" ] || fail "--version says '$version'"

if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1
  cat "$scratch/lintian.log"
  grep -q '^E: ' "$scratch/lintian.log" && fail "lintian found errors"
else
  echo "lintian is not installed; its check was skipped"
fi
echo "deb test passed"
