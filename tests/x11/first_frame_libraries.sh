#!/bin/bash
# What the program has mapped when its first frame is on the screen: none of
# the libraries below, which the welcome window does not use. The paint
# probe stops the program (SIGSTOP) as soon as its window shows the banner's
# red and the greeting's white, and copies its /proc/PID/maps.
#   first_frame_libraries.sh <quillora> <quillora_paint_wait>
set -euo pipefail
# shellcheck source=tests/support/x11_session.sh
source "$(dirname "$0")/../support/x11_session.sh"
x11_own_session 90 "$0" "$@"
shift
program=$1
wait_tool=$2

# Not mapped at the first frame: one fixed string a line, looked for in the
# paths of the mapped files.
forbidden=(
    /imageformats/ # Qt's image-format plugins (libqgif, libqico, libqjpeg, ...)
)

x11_start
maps=$x11_work/maps
"$wait_tool" --settle 0 --maps "$maps" --probe 150,20,290,50,ff0000,0 \
    --probe 60,80,440,70,ffffff,0 -- "$program" >"$x11_work/paint_wait.log" ||
    x11_fail "no painted window: $(cat "$x11_work/paint_wait.log")"
files=$(awk 'NF >= 6 { print $6 }' "$maps" | sort -u)
# A copy that holds the toolkit's own library is a real one.
grep -q '/libQt6Widgets' <<<"$files" || x11_fail "the copied maps hold no Qt library"
found=""
for pattern in "${forbidden[@]}"; do
    found+=$(grep -F -- "$pattern" <<<"$files" || true)
done
[ -z "$found" ] || x11_fail "mapped at the first frame: $(echo $found)"
echo "first frame: $(wc -l <<<"$files") files mapped, none of: ${forbidden[*]}"
