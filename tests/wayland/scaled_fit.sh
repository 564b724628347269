#!/bin/bash
# Twice the size (QT_SCALE_FACTOR=2) on sway with a 1280 x 1024 output: the
# welcome window, the lesson menu and a lesson larger than the screen each
# lie on the output with their title bar and borders. A screenshot of the
# lesson is written to the given file.
#   scaled_fit.sh <quillora> <screenshot.png>
set -euo pipefail
program=$1
shot=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/support/wayland_session.sh
source "$here/../support/wayland_session.sh"
wl_prepare
wl_start 1280x1024

# The view's whole rectangle, borders and title bar included (sway puts a
# floating window's title bar above its rect), lies on the output; sway
# places a new window once it knows its size.
on_output() {
    local frame
    for _ in $(seq 100); do
        frame=$(wl_as_user swaymsg -t get_tree -r | jq -c --argjson id "$1" \
            '.. | objects | select(.id == $id)
             | {x: .rect.x, y: (.rect.y + ([.deco_rect.y, 0] | min)), right: (.rect.x + .rect.width),
                bottom: (.rect.y + .rect.height)}')
        if jq -e '.x >= 0 and .y >= 0 and .right <= 1280 and .bottom <= 1024' <<<"$frame" \
            >/dev/null; then
            return 0
        fi
        sleep 0.1
    done
    x11_fail "$2 with its frame lies at $frame, off the 1280 x 1024 output"
}

wl_start_program "$program" TMPDIR="$x11_work" QT_SCALE_FACTOR=2
form1=$(wl_window "$wl_title_main")
wl_wait_focused "$form1" Form1
on_output "$form1" "the welcome window"
wl_keys -k Return
wl_wait_gone "$form1"
form2=$(wl_window "$wl_title_main" "$form1")
wl_wait_focused "$form2" Form2
on_output "$form2" "the lesson menu"
wl_keys -k Tab -k space
lesson=$(wl_window starting)
wl_wait_focused "$lesson" starting
on_output "$lesson" "the lesson"
# The screenshot once two in a row are the same: the lesson has painted.
last=""
for _ in $(seq 50); do
    wl_as_user grim "$x11_work/shot.png"
    now=$(md5sum <"$x11_work/shot.png")
    [ "$now" = "$last" ] && break
    last=$now
    sleep 0.2
done
cp "$x11_work/shot.png" "$shot"
kill -0 "$x11_program_pid" || x11_fail "the program ended"
echo "PASS: every window lies on the output at twice the size"
