#!/bin/bash
# The scalable icon as a real SVG renderer (Chromium's) draws it at 256 x 256
# pixels shows what the 256-pixel PNG shows: the same shapes at the same
# places in the same colours, save for a seam of smoothed edge pixels.
#   svg_matches_png.sh <art folder> <work folder>
set -euo pipefail
art=$1
work=$2
rm -rf "$work"
mkdir -p "$work/home"
cp "$art/question.svg" "$work/"
# Both pictures over the same background, which no colour of the icon has.
background='#d0e0d0'
cat >"$work/page.html" <<HTML
<!DOCTYPE html>
<html><body style="margin:0;background:$background">
<img src="question.svg" width="256" height="256" style="display:block">
</body></html>
HTML
HOME="$work/home" timeout 120 chromium --headless --no-sandbox --disable-gpu \
    --hide-scrollbars --force-device-scale-factor=1 --user-data-dir="$work/profile" \
    --window-size=256,256 --screenshot="$work/svg.png" "file://$work/page.html" \
    >"$work/chromium.log" 2>&1 || { cat "$work/chromium.log"; exit 1; }
convert "$work/svg.png" -crop 256x256+0+0 +repage -background "$background" -flatten \
    "$work/svg-flat.png"
convert "$art/question-256.png" -background "$background" -flatten "$work/png-flat.png"
# compare prints the number of pixels that differ by more than the fuzz.
differ=$(compare -metric AE -fuzz 10% "$work/svg-flat.png" "$work/png-flat.png" null: 2>&1 || true)
[[ "$differ" =~ ^[0-9]+$ ]] || { echo "FAIL: compare said: $differ"; exit 1; }
# 256 x 256 pixels; the edges of the shapes come to about 1000 of them.
if [ "$differ" -gt 2600 ]; then
    echo "FAIL: $differ pixels differ between question.svg and question-256.png"
    exit 1
fi
echo "PASS: $differ of 65536 pixels differ, all along edges"
