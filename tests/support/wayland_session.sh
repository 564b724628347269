# shellcheck shell=bash
# Helpers for the tests that run the program on a real Wayland compositor:
# sway on its headless backend with no XWayland, run as an unprivileged
# user, keys typed through the virtual-keyboard protocol (wtype), windows
# read from sway's own tree (swaymsg -t get_tree). Sourced by the test
# scripts; it builds on the X11 helpers beside it, whose work folder, PID
# list and clean-up it shares: every process started here is ended by its
# PID when the script exits.
# shellcheck source=tests/support/x11_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/x11_session.sh"

wl_title_main="Quillora. By Brennik"
wl_app_id="org.example.Quillora"

# sway refuses to run as root, and so would a desktop session: as root the
# compositor, the program and the tools run as the user wl_uid (nobody
# unless the script set another before sourcing this). wl_user is the
# command prefix for that; started in the background through it, a process
# keeps its PID (setpriv executes the command in its place).
wl_uid=${wl_uid:-65534}
wl_user=()
if [ "$(id -u)" -eq 0 ]; then
    wl_user=(setpriv --reuid="$wl_uid" --regid="$wl_uid" --clear-groups --)
else
    wl_uid=$(id -u)
fi
wl_as_user() {
    "${wl_user[@]}" "$@"
}

# Starts the program as that user with the given environment assignments;
# its PID is in x11_program_pid, its output in program.log. The user runs a
# copy in the work folder: the build folder may lie where only its owner
# can enter.
wl_start_program() {
    local program=$1 copy
    shift
    copy="$x11_work/bin/$(basename "$program")"
    mkdir -p "$x11_work/bin"
    cp "$program" "$copy"
    chmod 0755 "$x11_work/bin" "$copy"
    # The program's Wayland module goes beside it, where it looks first.
    if [ -n "${QUILLORA_WAYLAND_MODULE_FILE:-}" ]; then
        cp "$QUILLORA_WAYLAND_MODULE_FILE" "$x11_work/bin/"
        chmod 0644 "$x11_work/bin/$(basename "$QUILLORA_WAYLAND_MODULE_FILE")"
    fi
    # So is the sanitizers' list of suppressions, when there is one.
    local lsan=${LSAN_OPTIONS:-} list
    if [[ "$lsan" =~ suppressions=([^:]*) ]]; then
        list=${BASH_REMATCH[1]}
        cp "$list" "$x11_work/bin/lsan.supp"
        chmod 0644 "$x11_work/bin/lsan.supp"
        lsan=${lsan/suppressions=$list/suppressions=$x11_work/bin/lsan.supp}
    fi
    x11_start_command "${wl_user[@]}" env LSAN_OPTIONS="$lsan" "$@" "$copy"
}

# The work folder of x11_prepare, handed to the user everything runs as,
# with the Qt Wayland platform chosen and no X display. The arguments are
# the tools the compositor needs, sway's unless given.
wl_prepare() {
    local tool tools=("$@")
    [ ${#tools[@]} -gt 0 ] || tools=(sway swaymsg wtype grim)
    for tool in "${tools[@]}" jq setpriv; do
        command -v "$tool" >/dev/null || x11_fail "$tool is missing"
    done
    x11_prepare
    unset DISPLAY
    export QT_QPA_PLATFORM=wayland
}

# Waits until the compositor just started is ready: the command "$@" after
# the first four arguments succeeds, within thirty seconds. Fails at once
# should the compositor (named $1, PID $2) end first, and either way with the
# end of its log $3; $4 says what it was waited for.
wl_wait_compositor() {
    local name=$1 pid=$2 log=$3 wanted=$4
    shift 4
    for _ in $(seq 300); do
        "$@" && return 0
        kill -0 "$pid" 2>/dev/null || x11_fail "$name ended: $(tail -5 "$log")"
        sleep 0.1
    done
    x11_fail "$name did not $wanted: $(tail -5 "$log")"
}

# Starts sway on a headless output of 1024 x 768 (or $1, as WIDTHxHEIGHT)
# and waits until it answers
# on its IPC socket; then a virtual keyboard that stays for the whole test,
# so that the seat always has a keyboard: a wtype started alone would add
# the keyboard, type and take it away again before the program has bound it.
wl_start() {
    [ "$(id -u)" -ne 0 ] || chown -R "$wl_uid:$wl_uid" "$x11_work" "$XDG_RUNTIME_DIR"
    cat >"$x11_work/sway.conf" <<CONF
xwayland disable
output HEADLESS-1 resolution ${1:-1024x768} position 0 0
# A window that asks for the focus with a valid token gets it (sway's
# default only marks it urgent).
focus_on_window_activation focus
CONF
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS=1 WLR_RENDERER=pixman \
        "${wl_user[@]}" sway -c "$x11_work/sway.conf" >"$x11_work/sway.log" 2>&1 &
    x11_pids+=($!)
    local sway=$!
    export SWAYSOCK="$XDG_RUNTIME_DIR/sway-ipc.$wl_uid.$sway.sock"
    wl_wait_compositor sway "$sway" "$x11_work/sway.log" answer wl_sway_answers
    WAYLAND_DISPLAY=$(cd "$XDG_RUNTIME_DIR" && for s in wayland-*; do
        [ -S "$s" ] && echo "$s" && break
    done)
    [ -n "$WAYLAND_DISPLAY" ] || x11_fail "sway answers but has no Wayland socket"
    export WAYLAND_DISPLAY
    "${wl_user[@]}" wtype -s 3600000 >"$x11_work/keyboard.log" 2>&1 &
    x11_pids+=($!)
    wl_wait_keyboard
}
wl_sway_answers() { [ -S "$SWAYSOCK" ] && wl_as_user swaymsg -t get_version >/dev/null 2>&1; }

# Waits until sway lists the virtual keyboard among its inputs.
wl_wait_keyboard() {
    for _ in $(seq 300); do
        wl_as_user swaymsg -t get_inputs -r 2>/dev/null | jq -e 'any(.[]; .type == "keyboard")' \
            >/dev/null && return 0
        sleep 0.1
    done
    x11_fail "the virtual keyboard never joined the seat"
}

# Every view of the program in sway's tree, one JSON object a line.
wl_views() {
    wl_as_user swaymsg -t get_tree -r |
        jq -c '.. | objects | select(has("app_id") and .pid != null)
            | {id, name, app_id, type, focused, urgent, rect}'
}

# The con ids of the views with exactly this title.
wl_titled() {
    wl_views | jq -r --arg t "$1" 'select(.name == $t) | .id'
}

# Prints the con id of the window with exactly this title once there is
# exactly one of it (ids in $2, space separated, not counted).
wl_window() {
    x11_skip=${2:-} x11_wanted="titled '$1'" \
        x11_single_window wl_titled "$1"
}

# One field of a view, as JSON.
wl_view() {
    wl_views | jq -c --argjson id "$1" "select(.id == \$id) | $2"
}

wl_wait_focused() {
    for _ in $(seq 300); do
        [ "$(wl_view "$1" .focused)" = true ] && return 0
        sleep 0.1
    done
    x11_fail "window $1 ($2) never got the focus: $(wl_views)"
}

wl_wait_gone() {
    for _ in $(seq 300); do
        [ -z "$(wl_view "$1" .id)" ] && return 0
        sleep 0.1
    done
    x11_fail "window $1 is still there"
}

# Gives a window the focus as the user would by clicking it, and waits
# until it has it: no key goes out before.
wl_focus() {
    wl_as_user swaymsg "[con_id=$1] focus" >/dev/null
    wl_wait_focused "$1" "$2"
}

# Keys through the virtual keyboard, as wtype takes them (-k Tab -k space).
wl_keys() {
    wl_as_user wtype "$@"
}

# The compositor's close command, as the close box gives it.
wl_close() {
    wl_as_user swaymsg "[con_id=$1] kill" >/dev/null
}

# The program must end, with exit status 0, within thirty seconds.
wl_expect_exit() {
    local status=0
    for _ in $(seq 300); do
        kill -0 "$x11_program_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$x11_program_pid" 2>/dev/null && x11_fail "$1: the program still runs"
    wait "$x11_program_pid" || status=$?
    [ "$status" -eq 0 ] || x11_fail "$1: exit status $status"
}

# The program's windows as the protocol log shows them, one line each in
# the order they were made: the title, a tab, and the title of the window
# it was given as parent (empty for none).
wl_parents() {
    awk '
        match($0, /xdg_toplevel@[0-9]+\./) {
            id = substr($0, RSTART + 13, RLENGTH - 14)
            if ($0 ~ /\.set_parent\(xdg_toplevel@/) {
                p = $0; sub(/.*set_parent\(xdg_toplevel@/, "", p); sub(/\).*/, "", p)
                parent[id] = (p in title) ? title[p] : "?"
            } else if ($0 ~ /\.set_title\("/ && !(id in title)) {
                t = $0; sub(/.*set_title\("/, "", t); sub(/"\).*/, "", t)
                title[id] = t
                print t "\t" parent[id]
            } else if ($0 ~ /\.destroy\(\)/) {
                delete title[id]; delete parent[id]
            }
        }' "$x11_work/program.log"
}

# A screenshot of the whole output once two in a row agree, so that a window
# that has just come up is on it as painted.
# The compositor's user writes it into the work folder; it is copied out.
wl_screenshot() {
    local last="$x11_work/last-shot.png" now="$x11_work/shot.png"
    wl_as_user grim "$last"
    for _ in $(seq 50); do
        wl_as_user grim "$now"
        [ "$(compare -metric AE "$last" "$now" null: 2>&1 || true)" = 0 ] && break
        cp "$now" "$last"
    done
    cp "$now" "$1"
}

# Starts weston on its headless backend, which has no input seat at all (no
# keyboard, pointer or touch, not even a seat global), as the user running
# the script, and waits until its Wayland socket takes connections. Without a
# seat no key can be sent: such tests drive the program over AT-SPI.
wl_start_weston() {
    command -v weston >/dev/null || x11_fail "weston is missing"
    export WAYLAND_DISPLAY=quillora-weston
    weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --width=1024 --height=768 \
        --idle-time=0 >"$x11_work/weston.log" 2>&1 &
    x11_pids+=($!)
    wl_wait_compositor weston $! "$x11_work/weston.log" start wl_weston_started
}
wl_weston_started() {
    [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] &&
        grep -q "launching '.*weston-desktop-shell'" "$x11_work/weston.log"
}

# A session bus of its own for the user everything runs as, started after
# wl_start and ended on exit; its address is exported.
wl_start_session_bus() {
    local address="$x11_work/bus-address"
    : >"$address"
    [ "$(id -u)" -ne 0 ] || chown "$wl_uid:$wl_uid" "$address"
    "${wl_user[@]}" dbus-daemon --session --nofork --address="unix:path=$XDG_RUNTIME_DIR/bus" \
        --print-address=1 >"$address" 2>"$x11_work/bus.log" &
    x11_pids+=($!)
    x11_until 100 test -s "$address" || x11_fail "the session bus did not start: $(cat "$x11_work/bus.log")"
    DBUS_SESSION_BUS_ADDRESS=$(head -1 "$address")
    export DBUS_SESSION_BUS_ADDRESS
}

# From the start to the lesson "Continuing" by keys: Return on Start
# Program, then the lesson's button on the lesson menu. Prints the lesson's
# con id once it has the focus.
wl_open_continuing() {
    local form1 form2 lesson
    form1=$(wl_window "$wl_title_main")
    wl_wait_focused "$form1" Form1
    wl_keys -k Return
    wl_wait_gone "$form1"
    form2=$(wl_window "$wl_title_main" "$form1")
    wl_wait_focused "$form2" Form2
    wl_keys -k Tab -k Tab -k space
    lesson=$(wl_window Continuing)
    wl_wait_focused "$lesson" continuing
    echo "$lesson"
}
