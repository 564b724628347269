#!/bin/bash
# Twice the size on a 1280 x 1024 screen (QT_SCALE_FACTOR=2), with openbox
# framing the windows: the welcome window, the lesson menu and a lesson
# each lie on the screen with their whole frame, the welcome window at its
# full size; the lesson, larger than the screen, at its top-left.
# Keys go to each window only once it is active. A screenshot of the
# lesson, which opens at its top, is written to the given file.
#   scaled_screen_fit.sh <quillora> <screenshot.png>
set -euo pipefail
program=$1
shot=$2
# shellcheck source=tests/support/x11_session.sh
source "$(dirname "$0")/../support/x11_session.sh"
x11_prepare
x11_start 1280x1024x24
x11_start_program "$program" TMPDIR="$x11_work" QT_SCALE_FACTOR=2

# The window with its frame (_NET_FRAME_EXTENTS: left, right, top, bottom)
# as "left top right bottom" in screen pixels.
outer() {
    local x y w h extents l r t b
    read -r x y w h <<<"$(x11_geometry "$1")"
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
    read -r l r t b <<<"${extents:-0 0 0 0}"
    echo $((x - l)) $((y - t)) $((x + w + r)) $((y + h + b))
}

# Waits until the framed window lies on the screen; the program places it
# again once it knows the frame.
wait_on_screen() {
    local left top right bottom
    for _ in $(seq 300); do
        read -r left top right bottom <<<"$(outer "$1")"
        if [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ "$right" -le 1280 ] &&
            [ "$bottom" -le 1024 ] && xprop -id "$1" _NET_FRAME_EXTENTS | grep -q =; then
            return 0
        fi
        sleep 0.1
    done
    x11_fail "$2 reaches from ($left, $top) to ($right, $bottom), off the 1280 x 1024 screen"
}

form1=$(x11_window "Quillora. By Brennik")
wait_on_screen "$form1" "the welcome window"
# It fits when moved, so it keeps its size, twice 556 x 448 under its menu
# bar, and with it its buttons are on the screen.
read -r x y width height <<<"$(x11_geometry "$form1")"
[ "$width" = 1112 ] && [ "$height" -gt 896 ] ||
    x11_fail "the welcome window was cut to $width x $height"

x11_wait_active "$form1"
xdotool key Return
x11_wait_gone "$form1"
form2=$(x11_window "Quillora. By Brennik" "$form1")
wait_on_screen "$form2" "the lesson menu"

x11_wait_active "$form2"
xdotool key Tab Return
lesson=$(x11_window "starting")
wait_on_screen "$lesson" "the lesson"
# Larger than the screen: at its top-left, as large as the screen allows.
# The toolkit rounds the frame to whole logical pixels, two screen pixels
# here, so the frame may start one pixel in.
read -r left top right bottom <<<"$(outer "$lesson")"
[ "$left" -le 1 ] && [ "$top" -le 1 ] || x11_fail "the lesson's frame starts at ($left, $top)"
[ "$right" -ge 1276 ] && [ "$bottom" -ge 1020 ] ||
    x11_fail "the lesson reaches only to ($right, $bottom)"
x11_wait_painted "$lesson"
import -window root "$shot"
# It opens at its top, though the keyboard opened it and its example
# object, far down, has the focus and shows the ring: the yellow rule under
# the title (starting's Line1, 63 logical pixels down) is in view.
read -r x y _ _ <<<"$(x11_geometry "$lesson")"
rule=$(convert "$shot" -crop "1x1+$((x + 600))+$((y + 127))" -format '%[hex:p{0,0}]' info:)
[ "$rule" = FFFF00 ] || x11_fail "the lesson opened scrolled: $rule where its top rule belongs"
kill -0 "$x11_program_pid" || x11_fail "the program ended"
echo "PASS: the windows lie on the screen at twice the size"
