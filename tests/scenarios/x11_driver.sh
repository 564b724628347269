# shellcheck shell=bash
# What the scenarios' drivers on an X server share (driver_x11.sh for the
# Qt program, driver_wine.sh for the Windows program under Wine): real keys
# and clicks through xdotool, the windows, the active one and the stacking
# as openbox sets them on the root window; a key held down for the held
# Return of run.sh, and the scenario that needs the X server: the close
# box. Each driver gives the rest:
# d_setup, d_start, d_expect_exit, d_request (the Qt program's drivers
# through recorded_pages.sh), d_check_token.

# The described windows keep their places: the X window of a form holds
# the menu bar, if any, above the client area, which lies exactly at its
# described place and size; and its pixels are the Qt layer's.
xd_placed() {
    local name=$1 id=$2 wx wy ww wh hasmenu x y w h menu shot="$x11_work/placed.png"
    read -r wx wy ww wh hasmenu <<<"${px_window[$name]}"
    for _ in $(seq 50); do
        read -r x y w h <<<"$(x11_geometry "$id")"
        menu=$((h - wh))
        [ "$x" = "$wx" ] && [ "$w" = "$ww" ] && [ $((y + menu)) = "$wy" ] && break
        sleep 0.1
    done
    [ "$x" = "$wx" ] && [ "$w" = "$ww" ] && [ $((y + menu)) = "$wy" ] ||
        x11_fail "$name: client area at ($x, $((y + menu))) ${w} wide, expected ($wx, $wy) $ww"
    if [ "$hasmenu" = 1 ]; then
        [ "$menu" -ge 15 ] && [ "$menu" -le 40 ] || x11_fail "$name: no menu bar ($menu)"
    else
        [ "$menu" = 0 ] || x11_fail "$name: client area $h high, expected $wh"
    fi
    # Polled until the window is painted.
    for _ in $(seq 50); do
        import -window root "$shot"
        px_compare "$name" "$shot" "$wx" "$wy" && return 0
        sleep 0.1
    done
    px_compare "$name" "$shot" "$wx" "$wy" "$out/$name-diff.png" ||
        x11_fail "$name: $px_diff pixels differ from the Qt screenshot (see $out)"
}

d_window() { x11_window "$@"; }
d_app_id() { :; }
d_wait_focused() { x11_wait_active "$1" "$2"; }

# The window is the topmost of the managed windows.
xd_on_top() {
    [ "$(xprop -root _NET_CLIENT_LIST_STACKING | awk '{ print $NF }')" = "$(printf '0x%x' "$1")" ]
}
# Under Wine the window in front need not be the active one: Wine 8 asks no
# window manager for activation, and a click on a button of the lesson
# menu leaves openbox giving the focus back to the menu while the lesson it
# raised lies in front. The Qt program's window in front is also active.
d_wait_front() {
    x11_until 50 xd_on_top "$1" || x11_fail "$2 is not in front"
    [ -n "${xd_front_inactive:-}" ] || x11_wait_active "$1" "$2"
}

# The window comes to the front as the desktop's task list brings it.
d_activate() {
    xdotool windowactivate --sync "$1"
    x11_wait_active "$1" "$2"
    x11_until 50 xd_on_top "$1" || x11_fail "$2 is not in front"
}

# Here the windows keep their described places, and every lesson lies
# over the whole lesson menu (the same left edge and top, as wide or wider,
# longer): no point of the menu is left to click, so it comes back as the
# task list brings it.
d_click_window() { d_activate "$@"; }

d_keys() { xdotool key "$@"; }

# A click on the close button of the window's frame, which openbox puts at
# the right end of the title bar.
d_close() {
    local frame fx fy fw
    xdotool windowactivate --sync "$1"
    frame=$(xwininfo -id "$1" -tree | awk '/Parent window id:/ { print $4 }')
    read -r fx fy fw _ <<<"$(x11_geometry "$frame")"
    x11_click $((fx + fw - 11)) $((fy + 9))
}

d_wait_gone() { x11_wait_gone "$1"; }
d_count() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }
d_screenshot() { import -window root "$1"; }

d_window_shot() {
    local x y w h
    read -r x y w h <<<"$(x11_geometry "$1")"
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$2"
}

d_placed() { xd_placed "$1" "$2"; }

# A lesson button of the lesson menu, clicked with the mouse.
xd_click_control() {
    local window=$1 control=$2 wx wy x y w h
    read -r wx wy _ <<<"${px_window[$window]}"
    read -r x y w h <<<"${px_control[$window.$control]}"
    x11_click $((wx + x + w / 2)) $((wy + y + h / 2))
}

# A key held down: the X server repeats it after its delay, first on the
# welcome window, then on the lesson menu that replaced it. Under Wine the
# repeats come to the program as key-downs with bit 30 set, to the Qt
# program as a release and a press of one time each.
d_key_down() { xdotool keydown "$1"; }
d_key_up() {
    xdotool keyup "$1"
    x11_stop_pid "$xd_keys_watch"
}

# The presses of the held key that reach the window $1, as another client
# of the X server sees them.
xd_presses_reach() { [ "$(grep -c '^KeyPress event' "$xd_keys_seen")" -ge "$1" ]; }
# Every repeat is one more chance for the program to take it for a press.
xd_repeats_done() { xd_presses_reach 8 || [ "$(d_count Introduction)" != 0 ]; }
# The key stays down until the lesson menu has had eight repeats, or one of
# them opened a lesson.
d_held_into() {
    xd_keys_seen="$x11_work/keys-seen.txt"
    xev -id "$1" -event keyboard >"$xd_keys_seen" 2>&1 &
    xd_keys_watch=$!
    x11_pids+=("$xd_keys_watch")
    x11_until 100 xd_repeats_done || x11_fail "no repeats of a held key reached $2"
}

scenario_close_box() {
    echo "scenario: the close box of the welcome window"
    start
    d_close "$form1"
    d_expect_exit "the close box"
}
