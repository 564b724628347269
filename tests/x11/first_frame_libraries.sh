#!/bin/bash
# What the program has mapped when its first frame is on the screen: none of
# the libraries below, which the welcome window does not use. The paint
# probe stops the program (SIGSTOP) as soon as its window shows the banner's
# red and the greeting's white, and copies its /proc/PID/maps. Then, in a
# second run, GIO is mapped once an example page was opened: what the first
# frame goes without comes when it is needed.
#   first_frame_libraries.sh <quillora> <quillora_paint_wait> <quillora_describe>
set -euo pipefail
# shellcheck source=tests/support/x11_session.sh
source "$(dirname "$0")/../support/x11_session.sh"
x11_own_session 90 "$0" "$@"
shift
program=$1
wait_tool=$2
describe=$3

# Not mapped at the first frame: one fixed string a line, looked for in the
# paths of the mapped files.
forbidden=(
    /imageformats/ # Qt's image-format plugins (libqgif, libqico, libqjpeg, ...)
    /libgio-2.0.   # GIO, GObject and GModule, for the example pages
    /libgobject-2.0.
    /libgmodule-2.0.
    /libwayland-client. # the Wayland calls, in a module of their own
    /quillora-wayland.
)

# Nor does the program link them (GIO is loaded by soname at the first
# page, the Wayland calls are a module of their own), nor QtDBus.
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || x11_fail "readelf found no libraries the program needs"
for lib in libgio-2.0 libgobject-2.0 libgmodule-2.0 libwayland-client libQt6DBus; do
    ! grep -q "^$lib\." <<<"$needed" || x11_fail "the program links $lib"
done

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

# A double-click on the example object, a recorder as the page's handler.
opened="$x11_work/opened"
x11_install_recorder "$opened"
mkdir -m 0700 "$x11_work/tmp"
x11_read_layout "$describe"
x11_start_program "$program" TMPDIR="$x11_work/tmp"
x11_open_continuing >/dev/null
x11_double_click_example
x11_until 300 test -s "$opened" || x11_fail "the page never reached the handler"
grep -qF /libgio-2.0. "/proc/$x11_program_pid/maps" || x11_fail "GIO is not mapped after a page was opened"
echo "first frame: $(wc -l <<<"$files") files mapped, none of: ${forbidden[*]}; GIO after a page"
