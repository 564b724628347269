#!/bin/bash
# The welcome window on the real X11 platform with a window manager: its
# client area lies at (76, 120) screen pixels, 556 x 448, under a menu bar
# inside the window, and a screenshot of the screen shows the frames and
# Line1 at their places.
#   form1_on_screen.sh <quillora> <screenshot.png>
set -euo pipefail
program=$1
shot=$2
# shellcheck source=tests/support/x11_session.sh
source "$(dirname "$0")/../support/x11_session.sh"
x11_prepare
x11_start
x11_start_program "$program" TMPDIR="$x11_work"

form1=$(x11_window "Quillora. By Brennik")
# The X window of the program holds the menu bar and the client area
# below it; the window manager's frame lies outside it.
read -r x y width height <<<"$(x11_geometry "$form1")"
for _ in $(seq 50); do
    [ "$x" = 76 ] && [ $((y + height)) = $((120 + 448)) ] && break
    sleep 0.1
    read -r x y width height <<<"$(x11_geometry "$form1")"
done
menu=$((height - 448))
[ "$x" = 76 ] || x11_fail "client area starts at x = $x, not 76"
[ "$width" = 556 ] || x11_fail "client area is $width pixels wide, not 556"
[ $((y + menu)) = 120 ] || x11_fail "client area starts at y = $((y + menu)), not 120"
[ "$menu" -ge 15 ] && [ "$menu" -le 40 ] || x11_fail "no menu bar above the client area ($menu)"
# The window manager put its frame around the window: the frame's parent
# window is larger than the program's own.
frame=$(xwininfo -id "$form1" -tree | awk '/Parent window id:/ { print $4 }')
[ "$frame" != "$(xwininfo -root | awk '/Window id:/ { print $4 }')" ] ||
    x11_fail "the window has no frame of the window manager"

# A dock ties the window to the launcher through the desktop entry's
# StartupWMClass, which must be the window's class.
entry="$(dirname "$0")/../../desktop/org.example.Quillora.desktop"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$wm_class" ] || x11_fail "the desktop entry has no StartupWMClass"
xprop -id "$form1" WM_CLASS | grep -q "= \"[^\"]*\", \"$wm_class\"\$" ||
    x11_fail "WM_CLASS is $(xprop -id "$form1" WM_CLASS), not of class $wm_class"

# Once the window is painted, the whole screen.
x11_wait_painted "$form1"
import -window root "$shot"
pixel() { convert "$shot" -format "%[hex:p{$1,$2}]" info:; }
check() {
    local got
    got=$(pixel "$2" "$3")
    [ "${got:0:6}" = "$4" ] || x11_fail "$1 at ($2, $3) is #$got, not #$4"
}
check "Shape2's right edge" $((76 + 232)) $((120 + 250)) FFFF00
check "Line1 over the shared edge" $((76 + 232)) $((120 + 300)) 000000
check "Shape3's top edge" $((76 + 300)) $((120 + 272)) FFFF00
check "Shape2's top edge" $((76 + 100)) $((120 + 184)) FFFF00
check "the client area's background" $((76 + 2)) $((120 + 2)) 000000
# The menu bar is drawn by the toolkit in its own colours, not the black of
# the client area.
bar=$(pixel $((76 + 400)) $((120 - menu / 2)))
[ "${bar:0:6}" != 000000 ] || x11_fail "the menu bar strip is black"
echo "PASS: Form1 at (76, 120), 556 x 448 under a $menu pixel menu bar; screenshot $shot"
