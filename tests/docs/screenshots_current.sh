#!/bin/bash
# The pictures in docs/screenshots are the windows as the program draws them
# now: one per window, its client area pixel for pixel what quillora-shots
# writes. The menu bar above it is the toolkit's, in the desktop's own font,
# and its height differs from one machine to the next.
#   screenshots_current.sh <quillora-shots> <quillora_describe> <docs/screenshots> <work folder>
set -euo pipefail
shots=$1
describe=$2
kept=$3
work=$4
declare -A client
while read -r what name _ _ width height _; do
    [ "$what" = window ] && client[$name]="${width}x${height}"
done < <("$describe")
rm -rf "$work"
mkdir -p "$work/client"
QT_QPA_PLATFORM=offscreen "$shots" "$work" >"$work/shots.log" 2>&1 ||
    { cat "$work/shots.log"; echo "FAIL: quillora-shots failed"; exit 1; }
differ=()
made_files=("$work"/*.png)
for made in "${made_files[@]}"; do
    name=$(basename "$made")
    if [ ! -f "$kept/$name" ]; then
        differ+=("$name is missing")
        continue
    fi
    size=${client[${name%.png}]:-}
    if [ -z "$size" ]; then
        differ+=("$name is of no described window")
        continue
    fi
    convert "$made" -gravity south -crop "$size+0+0" +repage "$work/client/made-$name"
    convert "$kept/$name" -gravity south -crop "$size+0+0" +repage "$work/client/kept-$name"
    pixels=$(compare -metric AE "$work/client/made-$name" "$work/client/kept-$name" null: 2>&1 ||
        true)
    [ "$pixels" = 0 ] || differ+=("$name: $pixels pixels of the client area")
done
for old in "$kept"/*.png; do
    [ -f "$work/$(basename "$old")" ] || differ+=("$(basename "$old") is of no window")
done
if [ ${#differ[@]} -gt 0 ]; then
    printf 'FAIL: docs/screenshots is not what the program draws:\n' >&2
    printf '  %s\n' "${differ[@]}" >&2
    echo "Make them again with: tools/screenshots docs/screenshots" >&2
    exit 1
fi
echo "PASS: docs/screenshots holds the ${#made_files[@]} windows as the program draws them"
