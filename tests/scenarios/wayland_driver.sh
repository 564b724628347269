# shellcheck shell=bash
# What the scenarios' drivers for Wayland compositors share: the program
# runs natively as the user of wayland_session.sh with the protocol log on
# (WAYLAND_DEBUG), which tells which window has the keyboard as the
# compositor announced it (wl_keyboard.enter), and hands its pages to a
# recorded handler. Each compositor's driver (driver_sway.sh, driver_gnome.sh,
# driver_kwin.sh) sources this and gives the compositor's own answers:
#   c_start                 starts the compositor
#   c_views                 the program's windows, one JSON object a line
#                           (id, name, app_id, focused, rect; buffer, the
#                           client's part of rect), bottom to top where
#                           c_stacked is set
#   c_activate ID, c_close ID, c_keys KEY..., c_screenshot FILE
#   c_key_down KEY, c_key_up KEY
#                           a key held down until let go; where they are
#                           given, the driver lists held_return
#   c_click X Y             a click of the left button at a point of the screen
#   c_client_at ID NAME     where the described window NAME's client area
#                           lies on the screen, "x y"
#   c_placed NAME ID [MENU] checks the place the compositor gave a window

# shellcheck source=tests/support/wayland_session.sh
source "$here/../support/wayland_session.sh"
# shellcheck source=tests/scenarios/recorded_pages.sh
source "$here/recorded_pages.sh"

# $1 the program, $2 the describe tool.
wd_setup() {
    wd_program=$1
    wd_describe=$2
    wl_prepare
    rp_install
    "$wd_describe" >"$x11_work/describe.txt"
    px_read_layout "$x11_work/describe.txt"
    # Keys open every window.
    px_keyboard=1
    c_start
    # F10 opens the menu on its first item, Start Program; Down reaches About.
    d_about_keys=(F10 Down Return)
    d_scenarios=()
}

# Each run counts its requests from the first. wd_env holds more of the
# program's environment.
wd_env=()
d_start() {
    rp_reset
    wl_start_program "$wd_program" TMPDIR="$x11_work/tmp" WAYLAND_DEBUG=1 "${wd_env[@]}"
}

wd_titled() {
    c_views | jq -r --arg t "$1" 'select(.name == $t) | .id'
}

d_window() {
    x11_skip=${2:-} x11_wanted="titled '$1'" x11_single_window wd_titled "$1"
}

# One field of the window with the id $1, as JSON.
wd_view() {
    c_views | jq -c --arg id "$1" "select((.id | tostring) == \$id) | $2"
}

d_app_id() { wd_view "$1" .app_id | jq -r .; }

# The title of the window that has the keyboard, as the compositor last
# announced it to the program: each toplevel's surface, its title, and the
# surface of the last wl_keyboard.enter with no leave after it.
wd_keyboard_title() {
    awk '
        /get_xdg_surface\(new id xdg_surface@/ {
            x = $0; sub(/.*new id xdg_surface@/, "", x); sub(/,.*/, "", x)
            s = $0; sub(/.*, wl_surface@/, "", s); sub(/\).*/, "", s)
            surface[x] = s
        }
        /xdg_surface@[0-9]+\.get_toplevel\(new id xdg_toplevel@/ {
            x = $0; sub(/.*xdg_surface@/, "", x); sub(/\..*/, "", x)
            t = $0; sub(/.*new id xdg_toplevel@/, "", t); sub(/\).*/, "", t)
            top[t] = surface[x]
        }
        /xdg_toplevel@[0-9]+\.set_title\("/ {
            t = $0; sub(/.*xdg_toplevel@/, "", t); sub(/\..*/, "", t)
            n = $0; sub(/.*set_title\("/, "", n); sub(/"\).*/, "", n)
            title[top[t]] = n
        }
        /wl_keyboard@[0-9]+\.enter\([0-9]+, wl_surface@/ {
            f = $0; sub(/.*wl_surface@/, "", f); sub(/,.*/, "", f)
        }
        /wl_keyboard@[0-9]+\.leave\([0-9]+, wl_surface@/ {
            l = $0; sub(/.*wl_surface@/, "", l); sub(/\).*/, "", l)
            if (l == f) f = ""
        }
        END { if (f != "" && (f in title)) print title[f] }' "$x11_work/program.log"
}

# The compositor says the window is focused, and told the program so.
wd_focused() {
    [ "$(wd_view "$1" .focused)" = true ] &&
        [ "$(wd_keyboard_title)" = "$(wd_view "$1" .name | jq -r .)" ]
}

d_wait_focused() {
    x11_until 300 wd_focused "$1" ||
        x11_fail "$2 never got the keyboard: the log says '$(wd_keyboard_title)'; $(c_views)"
}

# Focused, and above the program's other windows where the compositor
# stacks them.
wd_front() {
    wd_focused "$1" || return 1
    [ -z "${c_stacked:-}" ] || [ "$(c_views | tail -1 | jq -r '.id | tostring')" = "$1" ]
}

d_wait_front() {
    x11_until 300 wd_front "$1" || x11_fail "$2 is not in front: $(c_views)"
}

d_activate() {
    c_activate "$1"
    d_wait_front "$1" "$2"
}

# A point of the window $1's client area (the described window $2) that no
# other window of the program covers and that is on no control or label of
# it, on the screen as "x y"; nothing if there is none. Each compositor's
# c_client_at ID NAME says where the client area lies; the other windows'
# frames are the compositor's rectangles, with a few pixels to spare.
wd_free_point() {
    local at
    at=$(c_client_at "$1" "$2")
    c_views | jq -r --arg id "$1" 'select((.id | tostring) != $id) | .rect
        | "window \(.x) \(.y) \(.width) \(.height)"' |
        awk -v name="$2" -v at="$at" '
            BEGIN { split(at, o, " ") }
            $1 == "window" && NF == 5 { n++; wx[n] = $2; wy[n] = $3; ww[n] = $4; wh[n] = $5; next }
            $1 == "window" && $2 == name { cw = $5; ch = $6; next }
            ($1 == "control" || $1 == "label") && $2 == name {
                m++; bx[m] = o[1] + $3; by[m] = o[2] + $4; bw[m] = $5; bh[m] = $6
            }
            function inside(x, y, l, t, w, h) {
                return x >= l - 4 && x < l + w + 4 && y >= t - 4 && y < t + h + 4
            }
            END {
                for (y = o[2] + 6; y < o[2] + ch - 6; y += 4)
                    for (x = o[1] + 6; x < o[1] + cw - 6; x += 4) {
                        free = 1
                        for (i = 1; i <= n && free; i++) if (inside(x, y, wx[i], wy[i], ww[i], wh[i])) free = 0
                        for (i = 1; i <= m && free; i++) if (inside(x, y, bx[i], by[i], bw[i], bh[i])) free = 0
                        if (free) { print x, y; exit }
                    }
            }' - "$x11_work/describe.txt"
}

# A click with the pointer on a part of the window that no other window
# covers and that is no control brings it to the front, as the compositor
# answers and as it told the program.
d_click_window() {
    local at
    at=$(wd_free_point "$1" "$2")
    [ -n "$at" ] || x11_fail "no part of $2 is uncovered: $(c_views)"
    echo "clicked: $2 at $at"
    # shellcheck disable=SC2086
    c_click $at
    d_wait_front "$1" "$2"
}

d_keys() { c_keys "$@"; }
d_key_down() { c_key_down "$1"; }
d_key_up() { c_key_up "$1"; }

# The keyboard came to the window with a key down: the compositor's last
# wl_keyboard.enter lists one.
wd_entered_held() {
    grep -E 'wl_keyboard@[0-9]+\.enter\(' "$x11_work/program.log" | tail -n 1 | grep -qv 'array\[0\]'
}
wd_lesson_opened() { [ "$(d_count Introduction)" != 0 ]; }
# The toolkit repeats a held key itself, after the delay and at the rate
# the compositor gave (wl_keyboard.repeat_info), and stops when its window
# loses the keyboard. The key that came down into the window stays down
# for that delay and ten repeats more, unless a lesson opens before.
d_held_into() {
    local rate delay
    x11_until 300 wd_entered_held || x11_fail "$2 got the keyboard with no key down"
    read -r rate delay < <(grep -oE 'repeat_info\([0-9]+, [0-9]+\)' "$x11_work/program.log" |
        tail -n 1 | tr -c '0-9\n' ' ')
    [ "${rate:-0}" -gt 0 ] || x11_fail "the compositor gave no repeat rate"
    x11_until $(((delay + 10000 / rate) / 100 + 1)) wd_lesson_opened || true
}
d_close() { c_close "$1"; }

wd_gone() { [ -z "$(wd_view "$1" .id)" ]; }
d_wait_gone() {
    x11_until 300 wd_gone "$1" || x11_fail "window $1 is still there"
}

d_count() { wd_titled "$1" | wc -l; }

# A screenshot of the whole output once two in a row agree, so that a
# window that has just come up is on it as painted.
d_screenshot() {
    local last="$x11_work/last-shot.png" now="$x11_work/shot.png"
    c_screenshot "$last"
    for _ in $(seq 50); do
        c_screenshot "$now"
        [ "$(compare -metric AE "$last" "$now" null: 2>&1 || true)" = 0 ] && break
        cp "$now" "$last"
    done
    cp "$now" "$1"
}

d_window_shot() {
    local x y w h
    read -r x y w h < <(wd_view "$1" '.rect | "\(.x) \(.y) \(.width) \(.height)"' | tr -d '"')
    c_screenshot "$x11_work/whole.png"
    convert "$x11_work/whole.png" -crop "${w}x${h}+${x}+${y}" +repage "$2"
}

d_expect_exit() { wl_expect_exit "$1"; }

# The place each window was given goes into the test's output, for the
# record of what each desktop does.
d_placed() {
    c_placed "$@"
    echo "placed: $1 at $(wd_view "$2" '.rect | "\(.x),\(.y) \(.width)x\(.height)"' | tr -d '"')"
}

# The size last configured for the newest toplevel titled $1, as the
# protocol log has it: "WIDTHxHEIGHT".
wd_configured() {
    awk -v name="$1" '
        /xdg_toplevel@[0-9]+\.set_title\("/ {
            t = $0; sub(/.*xdg_toplevel@/, "", t); sub(/\..*/, "", t)
            n = $0; sub(/.*set_title\("/, "", n); sub(/"\).*/, "", n)
            if (n == name) { newest = t; size = "" }
        }
        /xdg_toplevel@[0-9]+\.configure\([1-9]/ {
            t = $0; sub(/.*xdg_toplevel@/, "", t); sub(/\..*/, "", t)
            c = $0; sub(/.*configure\(/, "", c); sub(/, array.*/, "", c); sub(/, /, "x", c)
            if (t == newest) size = c
        }
        END { print size }' "$x11_work/program.log"
}

# The window's client area once the compositor has configured it: the
# window's part $3 (.rect or .buffer) has the size last configured, and the
# described client area lies in it at ($5, $6) of the screenshot $4, pixel
# for pixel as the Qt layer draws it.
wd_check_client() {
    local name=$1 id=$2 part=$3 shot=$4 x=$5 y=$6 configured title
    title=$(wd_view "$id" .name | jq -r .)
    configured=$(wd_configured "$title")
    [ "$configured" = "$(wd_view "$id" "$part | \"\\(.width)x\\(.height)\"" | tr -d '"')" ] ||
        x11_fail "$name: configured '$configured', but the window is $(wd_view "$id" "$part")"
    px_compare "$name" "$shot" "$x" "$y" "$out/$name-diff.png" ||
        x11_fail "$name: $px_diff pixels of the client area at ($x, $y) differ (see $out)"
}

d_uid() { wl_as_user id -u; }

# The handler's start number $1 got an activation token that the compositor
# made for the program, under both names.
d_check_token() {
    local token
    token=$(sed -n "$1s/^XDG_ACTIVATION_TOKEN=\([^ ]*\) DESKTOP_STARTUP_ID=\1\$/\1/p" "$wd_opened.tokens")
    [ -n "$token" ] || x11_fail "the handler got no activation token: $(cat "$wd_opened.tokens")"
    grep -qF ".done(\"$token\")" "$x11_work/program.log" ||
        x11_fail "the compositor never gave the program the token '$token'"
}

# A page viewer made as GTK 3 applications are (tests/wayland/gtk_viewer.py)
# as the handler: given the page a second time while it runs, it must come
# to the front over the lesson, as the compositor says, which it does only
# with the token the program handed on. Run last: the viewer stays the
# handler.
wd_viewed() { [ "$(wc -l <"$QUILLORA_VIEWER_LOG")" -ge "$1" ]; }
wd_viewer_front() {
    [ "$(wd_view "$1" .focused)" = true ] &&
        { [ -z "${c_stacked:-}" ] || [ "$(c_views | tail -1 | jq -r '.id | tostring')" = "$1" ]; }
}
scenario_browser_front() {
    echo "scenario: a running GTK 3 viewer given the page again comes to the front"
    local id viewer
    cp "$here/../wayland/gtk_viewer.py" "$x11_work/gtk_viewer.py"
    export QUILLORA_VIEWER_LOG="$x11_work/viewed"
    : >"$QUILLORA_VIEWER_LOG"
    chmod 0644 "$x11_work/gtk_viewer.py" "$QUILLORA_VIEWER_LOG"
    [ "$(id -u)" -ne 0 ] || chown "$wl_uid:$wl_uid" "$QUILLORA_VIEWER_LOG"
    # The viewer inherits the program's WAYLAND_DEBUG and its log: its own
    # keyboard enters and leaves, written there out of turn, would be taken
    # for the program's windows (wd_keyboard_title). It traces nothing.
    printf '#!/bin/sh\nexec env -u WAYLAND_DEBUG /usr/bin/python3 "%s" "$@"\n' \
        "$x11_work/gtk_viewer.py" >"$x11_work/recorder"
    wd_env=(GDK_BACKEND=wayland)
    start
    to_lesson_menu
    press_form2 "$(x11_lesson_index continuing)"
    id=$(d_window Continuing)
    d_wait_focused "$id" continuing
    d_keys Return
    viewer=$(d_window "Page viewer")
    x11_until 300 wd_viewed 1 || x11_fail "the viewer never got the page"
    d_activate "$id" continuing
    d_keys Return
    x11_until 300 wd_viewed 2 || x11_fail "the running viewer never got the page again"
    x11_until 100 wd_viewer_front "$viewer" || x11_fail "the viewer is not in front: $(c_views)"
    d_close "$viewer"
    d_wait_gone "$viewer"
    x11_stop_pid "$x11_program_pid"
}
