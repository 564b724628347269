#!/bin/bash
# The program on a compositor with no input seat: weston's headless backend,
# driven over AT-SPI since no key or click can reach it there. Pressing the
# example object of "Continuing" hands the page to a recorded handler, with
# no activation token (there is no seat and no input serial to make one
# for), and the program keeps running.
#   seatless_weston.sh <quillora> <quillora_describe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/support/wayland_session.sh
source "$here/../support/wayland_session.sh"

x11_own_session 90 "$0" "$@"
program=$2
describe=$3
unset DISPLAY
export QT_QPA_PLATFORM=wayland
opened="$x11_work/opened"
x11_install_recorder "$opened"
tmp="$x11_work/tmp"
mkdir -m 0700 "$tmp"

wl_start_weston
x11_start_a11y_bus
x11_start_program "$program" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 TMPDIR="$tmp"
x11_track_a11y_registry

/usr/bin/python3 "$here/../support/atspi_press.py" "$wl_title_main/Start Program" \
    "$wl_title_main/Continuing (alignment, text, images)" "Continuing/example" ||
    x11_fail "the presses failed; program log: $(cat "$x11_work/program.log")"
handled_or_ended() { [ -s "$opened" ] || ! kill -0 "$x11_program_pid" 2>/dev/null; }
x11_until 300 handled_or_ended || x11_fail "the handler was never started"
kill -0 "$x11_program_pid" 2>/dev/null ||
    x11_fail "the program ended; its log: $(cat "$x11_work/program.log")"
page="$tmp/quillora-$(id -u)/homepage.html"
[ "$(cat "$opened")" = "$page" ] || x11_fail "the handler got '$(cat "$opened")', not '$page'"
cmp "$page" <("$describe" page continuing) || x11_fail "the written file is not the page"
[ "$(cat "$opened.tokens")" = "XDG_ACTIVATION_TOKEN= DESKTOP_STARTUP_ID=" ] ||
    x11_fail "the handler got a token with no seat: $(cat "$opened.tokens")"
echo "PASS: the page reached the handler on a seatless compositor, the program runs on"
