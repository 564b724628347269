# shellcheck shell=bash
# The scenarios' driver for sway on its headless backend (tests/support/
# wayland_session.sh): sway tiles every window, none above another, so the
# one in front is the focused one.
#   run.sh sway OUT PROGRAM DESCRIBE
# shellcheck source=tests/scenarios/wayland_driver.sh
source "$here/wayland_driver.sh"

d_name="sway, headless, with no XWayland"
c_stacked=""
c_start() { wl_start; }
c_views() { wl_views; }
c_activate() { wl_as_user swaymsg "[con_id=$1] focus" >/dev/null; }
c_close() { wl_close "$1"; }
# wtype's arguments for keys in xdotool's names.
c_keys() {
    local key args=()
    for key in "$@"; do
        case $key in
        shift+*) args+=(-M shift -k "${key#shift+}" -m shift) ;;
        *) args+=(-k "$key") ;;
        esac
    done
    wl_keys "${args[@]}"
}
# wtype holds the key from -P until its input ends, and lets it go at -p.
c_key_down() {
    exec {sw_hold}> >(wl_as_user wtype -P "$1" - -p "$1")
    sw_holder=$!
}
sw_let_go() { ! kill -0 "$sw_holder" 2>/dev/null; }
c_key_up() {
    exec {sw_hold}>&-
    x11_until 100 sw_let_go || x11_fail "wtype did not let $1 go"
}
c_screenshot() { wl_as_user grim "$1"; }
c_click() {
    wl_as_user swaymsg seat - cursor set "$1" "$2" >/dev/null &&
        wl_as_user swaymsg seat - cursor press button1 >/dev/null &&
        wl_as_user swaymsg seat - cursor release button1 >/dev/null ||
        x11_fail "sway took no click at $1 $2"
}
# The program's window fills its tile; the client area lies in its top
# left corner.
c_client_at() { wd_view "$1" '.rect | "\(.x) \(.y)"' | tr -d '"'; }

# sway tiles the windows over the output: a lesson, owned by no window,
# takes a tile of its own beside the lesson menu's, neither over the other.
c_placed() {
    local name=$1 id=$2 menu=${3:-}
    [ "$(wd_view "$id" .type)" = '"con"' ] || x11_fail "$name is not tiled: $(wd_view "$id" .)"
    [ -n "$menu" ] || return 0
    jq -e -n --argjson l "$(wd_view "$id" .rect)" --argjson m "$(wd_view "$menu" .rect)" \
        '$l.x >= $m.x + $m.width or $l.x + $l.width <= $m.x or
         $l.y >= $m.y + $m.height or $l.y + $l.height <= $m.y' >/dev/null ||
        x11_fail "$name at $(wd_view "$id" .rect) lies over the lesson menu at $(wd_view "$menu" .rect)"
}

d_setup() {
    wd_setup "$@"
    d_scenarios=(held_return)
}
