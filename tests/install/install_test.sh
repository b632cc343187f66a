#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the prefix, and plays the
# installed program as a new user would: from an unrelated folder, with a fresh
# home and no XDG variables. Checks that it finds its data relative to itself,
# draws the menu with its pictures, keeps its settings, kept game, score table
# and log in the XDG folders (private, mode 0700), and writes nothing into the
# prefix or the working folder. Also checks the command line and the message
# for missing data.
# Usage: install_test.sh <build folder> <picture folder>
set -uo pipefail
build="$(realpath "$1")"
pictures="$(realpath -m "$2")"

if [ -z "${DISPLAY:-}" ] || ! command -v xdotool >/dev/null || ! command -v import >/dev/null; then
  echo "skipped: needs an X display, xdotool and ImageMagick"
  exit 77
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export VELMORA_HEADLESS=1
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME VELMORA_DATA_DIR

scratch="$(mktemp -d /tmp/velmora-install.XXXXXX)"
pid=""
fail() {
  echo "FAIL: $*"
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  exit 1
}
trap 'rm -rf "$scratch"' EXIT
# shellcheck source=tests/e2e/program_window.sh
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/program_window.sh"
mkdir -p "$pictures" "$scratch/home" "$scratch/work"

cmake --install "$build" --prefix "$scratch/first-prefix" >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log"; fail "cmake --install failed"; }
# A prefix can be moved as a whole.
mv "$scratch/first-prefix" "$scratch/prefix"
prefix="$scratch/prefix"
program="$prefix/bin/velmora"
id="$(sed -n 's/^Icon=//p' "$prefix/share/applications/"*.desktop)"
[ -n "$id" ] || fail "no desktop file with an icon"
for file in bin/velmora share/velmora/data/data.pk share/velmora/wav \
            "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
            "share/icons/hicolor/256x256/apps/$id.png" "share/icons/hicolor/48x48/apps/$id.png" \
            "share/icons/hicolor/16x16/apps/$id.png" "share/icons/hicolor/scalable/apps/$id.svg" \
            share/man/man6/velmora.6.gz share/doc/velmora/copyright; do
  [ -e "$prefix/$file" ] || fail "$file was not installed"
done
size="$(identify -format '%wx%h' "$prefix/share/icons/hicolor/256x256/apps/$id.png")"
[ "$size" = 256x256 ] || fail "the 256 icon is $size"

# The command line.
version="$("$program" --version)" || fail "--version failed"
[[ "$version" =~ ^velmora\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed '$version'"
"$program" --help | grep -q -- '--fullscreen' || fail "--help does not list --fullscreen"
"$program" --no-such-option >"$scratch/out" 2>"$scratch/err"
status=$?
[ "$status" -eq 2 ] || fail "an unknown option exited with $status, not 2"
[ -s "$scratch/out" ] && fail "an unknown option printed to standard output"
grep -q "Usage:" "$scratch/err" || fail "an unknown option did not print the usage to standard error"

snapshot() { (cd "$prefix" && find . -printf '%p %s %T@\n' | sort); }
snapshot >"$scratch/prefix-before"

# Data named but missing: told, logged, non-zero, no window.
(cd "$scratch/work" && HOME="$scratch/nodata-home" timeout -s KILL 30 \
   "$program" --data-dir "$scratch/nowhere" >/dev/null 2>"$scratch/err")
status=$?
[ "$status" -ne 0 ] || fail "missing data exited with 0"
grep -q "cannot find its data" "$scratch/err" || fail "missing data was not told on standard error"
grep -q "cannot find its data" "$scratch/nodata-home/.local/state/velmora/game.log" ||
  fail "missing data was not told in the log"

# The real run.
(cd "$scratch/work" && HOME="$scratch/home" exec timeout -s KILL 90 "$program" --windowed) &
pid=$!
await_program_window
sleep 3
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$pictures/installed_main_menu.png" ||
  fail "screenshot"
# The menu's pictures (night sky, panels, balls, dragons) give thousands of
# colours; a window without its data shows a few.
colours="$(identify -format '%k' "$pictures/installed_main_menu.png")"
[ "$colours" -ge 2000 ] || fail "the menu shows only $colours colours: drawn without its pictures?"

close_program_window

home="$scratch/home"
for file in .config/velmora/dx.cfg .local/share/velmora/top7.tbl .local/state/velmora/game.log; do
  [ -s "$home/$file" ] || fail "$file was not written"
done
[ -e "$home/.local/share/velmora/saved.dat" ] || fail ".local/share/velmora/saved.dat was not written"
for folder in .config/velmora .local/share/velmora .local/state/velmora .local/state .local; do
  mode="$(stat -c %a "$home/$folder")"
  [ "$mode" = 700 ] || fail "$folder has mode $mode, not 700"
done
grep -q "Data: $prefix/share/velmora" "$home/.local/state/velmora/game.log" ||
  fail "the log does not name the installed data folder"
[ -z "$(ls -A "$scratch/work")" ] || fail "files were written into the working folder: $(ls -A "$scratch/work")"
snapshot >"$scratch/prefix-after"
diff "$scratch/prefix-before" "$scratch/prefix-after" >/dev/null || fail "the prefix changed while the game ran"
echo "install test passed; picture in $pictures"
