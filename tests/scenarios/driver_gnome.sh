# shellcheck shell=bash
# The scenarios' driver for GNOME Shell, headless (tests/support/
# gnome_session.sh): the shell stacks the windows and places them by its
# own rules; it draws no title bars, so the toolkit draws its own.
#   run.sh gnome OUT PROGRAM DESCRIBE [quillora-shots]
# shellcheck source=tests/scenarios/wayland_driver.sh
source "$here/wayland_driver.sh"
# shellcheck source=tests/support/gnome_session.sh
source "$here/../support/gnome_session.sh"

d_name="GNOME Shell, headless, with no XWayland"
c_stacked=1
c_start() { gn_start; }
c_views() { gn_views; }
c_activate() { gn_activate "$1"; }
c_close() { gn_close "$1"; }
c_keys() { gn_keys "$@"; }
c_screenshot() { gn_screenshot "$1"; }
# The shell's virtual keyboard, which gn_keys makes, holds the key until
# told to let it go.
gn_key_state() {
    gn_keys
    gn_eval "const C = imports.gi.Clutter, G = imports.gi.GLib;
        global.quilloraKeyboard.notify_keyval(G.get_monotonic_time(), C.KEY_$1, C.KeyState.$2);" \
        >/dev/null || x11_fail "the shell took no $2 of $1"
}
c_key_down() { gn_key_state "$1" PRESSED; }
c_key_up() { gn_key_state "$1" RELEASED; }
c_click() { gn_click "$1" "$2"; }
# Inside the toolkit's border, at the bottom of the window, as c_placed
# finds it.
c_client_at() {
    local x y w h cw ch border
    read -r x y w h < <(wd_view "$1" '.rect | "\(.x) \(.y) \(.width) \(.height)"' | tr -d '"')
    read -r _ _ cw ch _ <<<"${px_window[$2]}"
    border=$(((w - cw) / 2))
    echo $((x + border)) $((y + h - border - ch))
}

# The toolkit's title bar and border lie around the menu bar and the
# client area, as wide on the left, right and bottom; the client area keeps
# its described size inside them. The whole window is on the screen, below
# the shell's top bar.
c_placed() {
    local name=$1 id=$2 x y w h cw ch border
    read -r x y w h < <(wd_view "$id" '.rect | "\(.x) \(.y) \(.width) \(.height)"' | tr -d '"')
    read -r _ _ cw ch _ <<<"${px_window[$name]}"
    border=$(((w - cw) / 2))
    [ "$border" -ge 0 ] && [ $((w - cw)) = $((2 * border)) ] ||
        x11_fail "$name: the window is $w wide around a client area of $cw"
    [ "$x" -ge 0 ] && [ "$y" -gt 0 ] && [ $((x + w)) -le 1280 ] && [ $((y + h)) -le 1024 ] ||
        x11_fail "$name: at $x,$y ${w}x$h, not all on the screen"
    d_screenshot "$x11_work/placed.png"
    wd_check_client "$name" "$id" .rect "$x11_work/placed.png" $((x + border)) $((y + h - border - ch))
}

d_setup() {
    wd_setup "$1" "$2"
    px_make_reference "${3:-}"
    d_scenarios=(held_return title_bar_close browser_front)
}

# The window is wider than its client area: the toolkit's frame is there.
gn_framed() {
    local cw
    read -r _ _ cw _ <<<"${px_window[$2]}"
    [ "$(wd_view "$1" .rect.width)" -gt "$cw" ]
}

# How many pointer events (enter, motion, button) the program has been sent,
# as its protocol log shows them; and whether more came since $1.
gn_pointer_events() { grep -c 'wl_pointer@[0-9]*\.\(enter\|motion\|button\)(' "$x11_work/program.log" || true; }
gn_pointer_moved() { [ "$(gn_pointer_events)" -gt "$1" ]; }

# A real click of the left button at ($1, $2), each step sent once the
# program has been sent the one before it. Under load the shell now and
# then drops a virtual pointer's motion (the program is sent nothing at
# all), so the move is made again until the program has been sent it, a
# few times at most. The pointer comes from a pixel beside the point, so
# that there is a motion even where it is already.
gn_click() {
    local seen tries=0
    seen=$(gn_pointer_events)
    until gn_pointer_moved "$seen"; do
        [ "$tries" -lt 5 ] || x11_fail "the program saw no pointer at $1 $2"
        tries=$((tries + 1))
        gn_pointer_at $(($1 - 1)) "$2"
        gn_pointer_at "$1" "$2"
        x11_until 30 gn_pointer_moved "$seen" || true
    done
    seen=$(gn_pointer_events)
    gn_button PRESSED
    x11_until 300 gn_pointer_moved "$seen" || x11_fail "the program saw no press at $1 $2"
    gn_button RELEASED
}

# The close button of the toolkit's title bar, at its right end, is the
# close box: a real click on it unloads the welcome window, and the program
# ends with its last window.
scenario_title_bar_close() {
    echo "scenario: the close button of the toolkit's own title bar"
    start
    local x y w
    # The toolkit fits the window again once it knows its own frame: the
    # close button is where it stays, once the window has its title bar and
    # the screen no longer changes.
    x11_until 300 gn_framed "$form1" Form1 || x11_fail "the welcome window got no title bar"
    d_screenshot "$out/title-bar.png"
    read -r x y w < <(wd_view "$form1" '.rect | "\(.x) \(.y) \(.width)"' | tr -d '"')
    gn_click $((x + w - 17)) $((y + 14))
    d_expect_exit "the title bar's close button"
}
