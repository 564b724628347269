#!/bin/bash
# The activation token for an application started from a key press, on
# sway: the token probe gets a real key through the virtual keyboard, asks
# the compositor for a token, and prints it. The protocol log must show the
# request made for the serial of that key on the program's seat and for the
# focused window, and the compositor's answer must be the printed token.
#   activation_token.sh <token_probe>
set -euo pipefail
probe=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/support/wayland_session.sh
source "$here/../support/wayland_session.sh"
wl_prepare
wl_start
wl_start_program "$probe" WAYLAND_DEBUG=1
window=$(wl_window "Token probe")
wl_wait_focused "$window" "the probe"
wl_keys -k a
wl_expect_exit "the probe"

log="$x11_work/program.log"
read -r _ protocol value < <(grep '^token ' "$log") || x11_fail "the probe printed no token: $(grep -v '^\[' "$log")"
[ "$protocol" = xdg-activation ] || x11_fail "the token's protocol is '$protocol'"
grep -qF "xdg_activation_token_v1@" "$log" || x11_fail "no token was asked for"
# The compositor's answer is what the probe printed.
grep -qF ".done(\"$value\")" "$log" || x11_fail "the compositor never gave the token '$value'"
# For one of the serials of the key's press and release ...
serial=$(sed -n 's/.*xdg_activation_token_v1@[0-9]*\.set_serial(\([0-9]*\), wl_seat@[0-9]*).*/\1/p' "$log")
[ -n "$serial" ] || x11_fail "the token request carries no serial"
sed -n 's/.*wl_keyboard@[0-9]*\.key(\([0-9]*\),.*/\1/p' "$log" | grep -qx "$serial" ||
    x11_fail "the serial $serial is not that of a key the probe got"
# ... and for the window that had the keyboard.
surface=$(sed -n 's/.*wl_keyboard@[0-9]*\.enter([0-9]*, \(wl_surface@[0-9]*\),.*/\1/p' "$log" | tail -1)
grep -qF "set_surface($surface)" "$log" || x11_fail "the token is not for the focused window $surface"
echo "PASS: token $value for serial $serial on $surface"
