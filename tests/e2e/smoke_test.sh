#!/usr/bin/env bash
# Smoke test of the built binary: runs a copy of it unpacked into a folder of
# its own (the program beside its data, which keeps its files there too; the
# working folder is another one) on the current X display, clicks through the
# main menu from outside the process with xdotool, takes screenshots of the
# whole screen, closes the window and checks that the program exits cleanly,
# writes its three files beside its data and nothing into the working folder.
# Usage: smoke_test.sh <velmora binary> <built data folder> <picture folder>
set -uo pipefail
binary="$(realpath "$1")"
data="$(realpath "$2")"
pictures="$(realpath -m "$3")"

if [ -z "${DISPLAY:-}" ] || ! command -v xdotool >/dev/null || ! command -v import >/dev/null; then
  echo "skipped: needs an X display, xdotool and ImageMagick"
  exit 77
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export VELMORA_HEADLESS=1

folder="$(mktemp -d /tmp/velmora-smoke.XXXXXX)"
work="$(mktemp -d /tmp/velmora-smoke-work.XXXXXX)"
trap 'rm -rf "$folder" "$work"' EXIT
mkdir -p "$folder/data" "$pictures"
ln -s "$data/data/data.pk" "$folder/data/data.pk"
for sub in dat mui levels music wav; do ln -s "$data/$sub" "$folder/$sub"; done
cp "$binary" "$folder/velmora"

fail() {
  echo "FAIL: $*"
  [ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null
  exit 1
}
# shellcheck source=tests/e2e/program_window.sh
. "$(dirname "${BASH_SOURCE[0]}")/program_window.sh"

(cd "$work" && exec timeout -s KILL 90 "$folder/velmora") &
pid=$!

await_program_window
sleep 2

# Where the 800 by 600 screen lies: a plain window, or letterboxed full screen.
eval "$(xdotool getwindowgeometry --shell "$window")"
read -r scale left top < <(awk -v w="$WIDTH" -v h="$HEIGHT" -v x="$X" -v y="$Y" 'BEGIN {
  s = w / 800; if (h / 600 < s) s = h / 600;
  printf "%f %d %d\n", s, x + (w - 800 * s) / 2, y + (h - 600 * s) / 2 }')

# A button's centre on the desktop, from the menu's window description file
# (every menu button is 256 by 64).
button() {
  local name="$1" bx by
  bx="$(awk -v k="$name.x" '$1 == k { print $2 }' "$data/mui/main_wnd.txt")"
  by="$(awk -v k="$name.y" '$1 == k { print $2 }' "$data/mui/main_wnd.txt")"
  awk -v bx="$bx" -v by="$by" -v s="$scale" -v l="$left" -v t="$top" \
    'BEGIN { printf "%d %d\n", l + (bx + 128) * s, t + (by + 32) * s }'
}

shot() { import -window root "$pictures/$1.png" || fail "screenshot $1"; }

visit() {
  local name="$1" picture="$2"
  read -r px py < <(button "$name")
  xdotool mousemove "$px" "$py"
  sleep 0.3
  xdotool click 1
  sleep 1.5
  kill -0 "$pid" 2>/dev/null || fail "the program ended after $name"
  shot "$picture"
  xdotool key Escape
  sleep 1
}

shot 01_main_menu
visit m_help_btn 02_help
visit m_options_btn 03_options
visit m_top_btn 04_score_table
visit m_game_btn 05_level_choice
shot 06_back_in_menu
kill -0 "$pid" 2>/dev/null || fail "the program ended during the tour"

close_program_window
for file in data/saved.dat data/top7.tbl data/dx.cfg game.log; do
  [ -s "$folder/$file" ] || [ "$file" = data/saved.dat -a -e "$folder/$file" ] || fail "$file was not written"
done
[ -z "$(ls -A "$work")" ] || fail "files were written into the working folder: $(ls -A "$work")"
echo "smoke test passed; pictures in $pictures"
