# shellcheck shell=bash
# The scenarios' driver for KDE's KWin on its virtual backend (tests/support/
# kwin_session.sh): KWin stacks the windows, places them by its own rules
# and draws their title bars (Breeze).
#   run.sh kwin OUT PROGRAM DESCRIBE FAKE_INPUT [quillora-shots]
# shellcheck source=tests/scenarios/wayland_driver.sh
source "$here/wayland_driver.sh"
# shellcheck source=tests/support/gnome_session.sh
source "$here/../support/gnome_session.sh"
# shellcheck source=tests/support/kwin_session.sh
source "$here/../support/kwin_session.sh"

d_name="KWin, virtual, with no XWayland"
c_stacked=1
# The fake-input client, copied where the compositor's user can run it.
c_start() {
    mkdir -p "$x11_work/bin"
    cp "$kw_source" "$x11_work/bin/fake_input"
    chmod 0755 "$x11_work/bin" "$x11_work/bin/fake_input"
    kw_start "$x11_work/bin/fake_input"
}
c_views() { kw_views; }
c_activate() { kw_activate "$1"; }
c_close() { kw_close "$1"; }
c_keys() { kw_keys "$@"; }
# The fake-input client holds the key until its input ends.
c_key_down() {
    exec {kd_hold}> >(wl_as_user "$kw_fake_input" hold "${kw_codes[$1]}")
    kd_holder=$!
}
kd_let_go() { ! kill -0 "$kd_holder" 2>/dev/null; }
c_key_up() {
    exec {kd_hold}>&-
    x11_until 100 kd_let_go || x11_fail "the fake-input client did not let $1 go"
}
c_screenshot() { kw_screenshot "$1"; }
c_click() { kw_click "$1" "$2"; }
# The client area lies at the bottom of the client's part, below the menu
# bar if any.
c_client_at() {
    local x y h ch
    read -r x y h < <(wd_view "$1" '.buffer | "\(.x) \(.y) \(.height)"' | tr -d '"')
    read -r _ _ _ ch _ <<<"${px_window[$2]}"
    echo "$x" $((y + h - ch))
}

# KWin's frame lies around the client's part of the window, which holds the
# menu bar and, below it, the client area at its described size. The whole
# window is on the screen.
c_placed() {
    local name=$1 id=$2 x y w h cw ch
    read -r x y w h < <(wd_view "$id" '.buffer | "\(.x) \(.y) \(.width) \(.height)"' | tr -d '"')
    read -r _ _ cw ch _ <<<"${px_window[$name]}"
    [ "$w" = "$cw" ] && [ "$h" -ge "$ch" ] || x11_fail "$name: client part ${w}x$h for ${cw}x$ch"
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1280 ] && [ $((y + h)) -le 1024 ] ||
        x11_fail "$name: at $x,$y ${w}x$h, not all on the screen"
    d_screenshot "$x11_work/placed.png"
    wd_check_client "$name" "$id" .buffer "$x11_work/placed.png" "$x" $((y + h - ch))
}

d_setup() {
    kw_source=$3
    wd_setup "$1" "$2"
    px_make_reference "${4:-}"
    d_scenarios=(held_return browser_front)
}
