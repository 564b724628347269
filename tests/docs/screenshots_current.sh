#!/bin/bash
# The pictures in docs/screenshots are the windows as the program draws them
# now: one per window, pixel for pixel what quillora-shots writes.
#   screenshots_current.sh <quillora-shots> <docs/screenshots> <work folder>
set -euo pipefail
shots=$1
kept=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
QT_QPA_PLATFORM=offscreen "$shots" "$work" >"$work/shots.log" 2>&1 ||
    { cat "$work/shots.log"; echo "FAIL: quillora-shots failed"; exit 1; }
differ=()
for made in "$work"/*.png; do
    name=$(basename "$made")
    if [ ! -f "$kept/$name" ]; then
        differ+=("$name is missing")
        continue
    fi
    pixels=$(compare -metric AE "$made" "$kept/$name" null: 2>&1 || true)
    [ "$pixels" = 0 ] || differ+=("$name: $pixels")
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
echo "PASS: docs/screenshots holds the $(ls "$work"/*.png | wc -l) windows as the program draws them"
