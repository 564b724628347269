#!/bin/bash
# The focus ring on the real X11 platform with a window manager, driven by
# real keys and clicks. Return on Start Program opens the lesson menu with
# the ring on its first lesson button at once; Tab, Tab and Return open the
# lesson "continuing" with the ring on its example object; a click on the
# object takes the ring away; Alt+F4 closes the lesson, and the lesson
# button that has the focus again shows the ring.
#   focus_ring.sh <quillora> <quillora_describe> <screenshot folder>
set -euo pipefail
program=$1
describe=$2
shots=$3
# shellcheck source=tests/support/x11_session.sh
source "$(dirname "$0")/../support/x11_session.sh"
x11_prepare
x11_read_layout "$describe"
mkdir -p "$shots"
x11_start
x11_start_program "$program" TMPDIR="$x11_work"

# The ring's colour on the light buttons and the black example objects.
ring="#1C71D8"

# Of the two-pixel ring along a control's edges, how many pixels carry the
# ring's colour, and how many there are: "HIT ALL". The lesson menu's
# buttons overlap by a row, the next one in front, so a control's bottom row
# is left out. $1 the X window, $2 the described window, $3 the control, $4
# the screenshot to take.
ring_pixels() {
    local x y w h cx cy
    read -r x y w h <<<"${x11_layout_control[$2.$3]}"
    read -r cx cy _ <<<"$(x11_client_area "$1" "$2")"
    import -window root "$4"
    convert "$4" -crop "${w}x${h}+$((cx + x))+$((cy + y))" +repage txt:- |
        awk -F'[ ,:]+' -v w="$w" -v h="$h" -v ring="$ring" '
            NR > 1 && $2 < h - 1 && ($1 < 2 || $2 < 2 || $1 >= w - 2 || $2 >= h - 2) {
                all++
                if (index($0, ring)) hit++
            }
            END { print hit + 0, all + 0 }'
}

# Waits until the control shows the whole ring ($5 = full) or none of it
# ($5 = none); fails with what it showed last.
expect_ring() {
    local want=$5 hit all
    for _ in $(seq 50); do
        read -r hit all <<<"$(ring_pixels "$@")"
        [ "$want" = full ] && [ "$hit" = "$all" ] && [ "$all" -gt 0 ] && return 0
        [ "$want" = none ] && [ "$hit" = 0 ] && return 0
        sleep 0.1
    done
    x11_fail "$2.$3: $hit of the ring's $all pixels are $ring, expected $want (see $4)"
}

form1=$(x11_window "Quillora. By Brennik")
x11_wait_placed "$form1" Form1
x11_wait_active "$form1" "the welcome window"
xdotool key Return
x11_wait_gone "$form1"
form2=$(x11_window "Quillora. By Brennik" "$form1")
x11_wait_placed "$form2" Form2
x11_wait_active "$form2" "the lesson menu"
expect_ring "$form2" Form2 Command1 "$shots/lesson_menu_by_return.png" full

xdotool key Tab Tab
expect_ring "$form2" Form2 Command3 "$shots/lesson_menu_tab.png" full
xdotool key Return
lesson=$(x11_window "Continuing")
x11_wait_placed "$lesson" continuing
x11_wait_active "$lesson" "the lesson"
expect_ring "$lesson" continuing OLE1 "$shots/lesson_by_return.png" full

x11_click_control "$lesson" continuing OLE1
expect_ring "$lesson" continuing OLE1 "$shots/lesson_clicked.png" none

xdotool key --clearmodifiers alt+F4
x11_wait_gone "$lesson"
x11_wait_active "$form2" "the lesson menu"
expect_ring "$form2" Form2 Command3 "$shots/lesson_menu_after_alt_f4.png" full
echo "PASS: the ring shows at once in windows that keys opened or brought back, and goes with a click"
