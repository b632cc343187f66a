#!/bin/bash
# Each layer may include only itself and the layers below it, SDL's headers
# belong to the platform files alone and GL's to graphics/ and the platform. A wrong include fails here
# with the file and the line, before it becomes a habit.
set -u
src=${1:?source folder}
cd "$src" || exit 2
for d in files app/core game/rules app graphics sound ui screens game; do
    [ -d "$d" ] || { echo "no folder $d in $src"; exit 2; }
done
status=0

# Product folders of each layer, lowest first.
core="files app/core game/rules"
engine="app graphics sound ui"
game="screens game"

# Lines of product files (tests and tools excluded) that include a header
# of one of the given folders; app/ and game/ stand for their own files,
# not their sub-folders of lower layers.
includes_of() {  # files..., then after "--" the header folders
    local files=() heads=() seen=0
    for a in "$@"; do
        if [ "$a" = "--" ]; then seen=1; elif [ $seen = 0 ]; then files+=("$a"); else heads+=("$a"); fi
    done
    [ ${#files[@]} -gt 0 ] || return 0
    local pattern
    pattern=$(printf '%s|' "${heads[@]}")
    grep -nE "#include *\"(${pattern%|})/" "${files[@]}" || true
}

product_files() {  # folders -> their .h/.cpp files, sub-folders of app/ and game/ kept apart
    for d in "$@"; do
        case $d in
            app | game) find "$d" -maxdepth 1 -name '*.h' -o -maxdepth 1 -name '*.cpp' ;;
            *) find "$d" -name '*.h' -o -name '*.cpp' ;;
        esac
    done
}

report() {  # title, offending lines
    if [ -n "$2" ]; then
        echo "$1:"
        echo "$2"
        status=1
    fi
}

mapfile -t core_files < <(product_files $core)
mapfile -t engine_files < <(product_files app graphics sound ui | grep -v '^app/platform/\|^app/startup/')
mapfile -t game_files < <(product_files $game)

# The core includes no engine, game or program header.
report "core code includes a header of a higher layer" \
    "$(includes_of "${core_files[@]}" -- app/platform app/startup graphics sound ui screens \
        | grep -vE '"(app/core|game/rules)/' ; \
       grep -nE '#include *"(app|game)/[a-z_]+\.h"' "${core_files[@]}")"
# The engine includes nothing of the game layer or the program.
report "engine code includes a header of the game layer or the program" \
    "$(includes_of "${engine_files[@]}" -- screens app/startup; \
       grep -nE '#include *"game/[a-z_]+\.h"' "${engine_files[@]}")"
# The game layer includes nothing of the program.
report "game code includes a header of the program" "$(includes_of "${game_files[@]}" -- app/startup)"

# SDL only in the platform files; the core sees neither SDL nor OpenGL.
report "SDL included outside app/platform/" \
    "$(grep -rnE '#include *[<"](SDL2?/)?SDL' app files graphics sound ui screens game | grep -v '^app/platform/')"
report "the core includes OpenGL" "$(grep -nE '#include *<GL/' "${core_files[@]}")"
# Everything else draws through the canvas of graphics/.
report "GL included outside graphics/ and app/platform/" \
    "$(grep -rnE '#include *[<"]GL/' app files sound ui screens game | grep -v '^app/platform/')"

exit $status
