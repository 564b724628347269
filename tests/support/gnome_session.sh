# shellcheck shell=bash
# Helpers for the tests that run the program on GNOME Shell, headless, as
# the compositor of a GNOME session is: natively on Wayland with no
# XWayland, on a session bus and a system bus of the test's own (the shell
# stops at start-up without a login manager, which python3-dbusmock's logind
# template stands in for), as the unprivileged user of wayland_session.sh.
# A session mode of the test's own opens no Activities overview and enables
# one small extension that turns on the shell's unsafe mode, so that
# org.gnome.Shell.Eval answers: the windows, the focus and the stacking are
# read from the shell itself, keys and clicks go through its virtual input
# devices, screenshots through org.gnome.Shell.Screenshot. Sourced after
# x11_session.sh and wayland_session.sh; every process is ended by its PID.

gn_extension="quillora-test@example.org"

# A bus daemon of the user's own, listening on the socket $1, with no
# services to start: nothing comes up on it that the test did not start.
gn_start_bus() {
    local socket=$1 config="$x11_work/$(basename "$1").conf"
    x11_write_bus_config "$config" "$socket"
    chmod 0644 "$config"
    "${wl_user[@]}" dbus-daemon --config-file="$config" --nofork >"$x11_work/$(basename "$1").log" 2>&1 &
    x11_pids+=($!)
    x11_until 100 test -S "$socket" || x11_fail "the bus on $socket did not start"
}

# The shell's session mode and its extension, in a data folder that only
# the shell is given.
gn_write_mode() {
    local data="$x11_work/gnome-data/gnome-shell"
    mkdir -p "$data/modes" "$data/extensions/$gn_extension"
    cat >"$data/modes/quillora-test.json" <<JSON
{ "parentMode": "user", "hasOverview": false, "enabledExtensions": ["$gn_extension"] }
JSON
    cat >"$data/extensions/$gn_extension/metadata.json" <<JSON
{ "uuid": "$gn_extension", "name": "Quillora tests", "description": "Unsafe mode for the tests",
  "shell-version": ["43", "44", "45"] }
JSON
    cat >"$data/extensions/$gn_extension/extension.js" <<'JS'
function init() {}
function enable() { global.context.unsafe_mode = true; }
function disable() { global.context.unsafe_mode = false; }
JS
    # No notification banner covers the windows. The settings are a key file
    # of the test's own, with no settings service to start.
    mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings"
    cat >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile" <<KEYS
[org/gnome/desktop/notifications]
show-banners=false
KEYS
}

# Starts the buses, the stand-in login manager and GNOME Shell on a virtual
# monitor of 1280 x 1024, and waits until the shell answers in unsafe mode.
gn_start() {
    gn_write_mode
    [ "$(id -u)" -ne 0 ] || chown -R "$wl_uid:$wl_uid" "$x11_work" "$XDG_RUNTIME_DIR"
    gn_start_bus "$XDG_RUNTIME_DIR/system_bus"
    gn_start_bus "$XDG_RUNTIME_DIR/bus"
    export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/system_bus"
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
    export GSETTINGS_BACKEND=keyfile
    "${wl_user[@]}" /usr/bin/python3 -m dbusmock --system --template logind >"$x11_work/logind.log" 2>&1 &
    x11_pids+=($!)
    x11_until 100 gn_has_name --system org.freedesktop.login1 ||
        x11_fail "the stand-in login manager did not start: $(tail -3 "$x11_work/logind.log")"
    export WAYLAND_DISPLAY=wayland-gnome
    XDG_DATA_DIRS="$x11_work/gnome-data:/usr/local/share:/usr/share" \
        "${wl_user[@]}" gnome-shell --headless --wayland --no-x11 --virtual-monitor 1280x1024 \
        --wayland-display "$WAYLAND_DISPLAY" --mode quillora-test >"$x11_work/shell.log" 2>&1 &
    gn_shell_pid=$!
    x11_pids+=($!)
    wl_wait_compositor "GNOME Shell" $! "$x11_work/shell.log" "answer in unsafe mode" gn_unsafe
    # A headless shell has no keyboard and no pointer until they are made;
    # the seat gets them now, before any program binds it.
    gn_keys
    gn_pointer_at 0 0
}
gn_unsafe() { [ "$(gn_eval "global.context.unsafe_mode" 2>/dev/null)" = true ]; }

# A failure once the shell has gone says how it went: its exit status where
# this shell can still reap it, and the end of what it wrote.
gn_shell_pid=
gn_report_gone() {
    [ -n "$gn_shell_pid" ] && ! kill -0 "$gn_shell_pid" 2>/dev/null || return 0
    local status=unknown
    [ "$BASHPID" != $$ ] || { wait "$gn_shell_pid" 2>/dev/null && status=0 || status=$?; }
    echo "GNOME Shell is gone (exit status $status); the end of its log:"
    tail -n 40 "$x11_work/shell.log"
}
eval "gn_fail_plain() $(declare -f x11_fail | tail -n +2)"
x11_fail() {
    gn_report_gone >&2
    gn_fail_plain "$@"
}

gn_has_name() {
    wl_as_user dbus-send "$1" --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$2" 2>/dev/null | grep -q true
}

# Runs JavaScript in the shell and prints its result as JSON; fails when
# the script threw.
gn_eval() {
    local reply
    reply=$(wl_as_user dbus-send --session --print-reply=literal --dest=org.gnome.Shell /org/gnome/Shell \
        org.gnome.Shell.Eval "string:$1") || return 1
    # "   boolean true", then the result, indented.
    [[ "$reply" == "   boolean true"* ]] || {
        echo "$reply" >&2
        return 1
    }
    sed '1d; 2s/^   //' <<<"$reply"
}

# The program's windows as the shell has them, one JSON object a line,
# bottom to top: id, title, app id, focused, frame and client rectangles.
gn_views() {
    gn_eval "global.display.sort_windows_by_stacking(global.display.list_all_windows()
        .filter(w => w.get_pid() > 0 && !w.is_override_redirect()))
        .map(w => { const f = w.get_frame_rect(), b = w.get_buffer_rect();
            return { id: w.get_id(), name: w.get_title(), app_id: w.get_gtk_application_id() || w.get_wm_class(),
                     focused: w.has_focus(), rect: { x: f.x, y: f.y, width: f.width, height: f.height },
                     buffer: { x: b.x, y: b.y, width: b.width, height: b.height } }; })" |
        jq -c '.[]'
}

# Runs JavaScript on the window with the shell's id $1.
gn_on_window() {
    gn_eval "const w = global.display.list_all_windows().find(w => w.get_id() == $1); $2" >/dev/null
}

# Makes the window the active one, in front, as a click on it does.
gn_activate() { gn_on_window "$1" 'w.activate(global.get_current_time());'; }

# The close command of the window's title bar.
gn_close() { gn_on_window "$1" 'w.delete(global.get_current_time());'; }

# Keys through a virtual keyboard of the shell, in xdotool's names (Tab,
# shift+Tab, Return, F10). The keyboard stays for the whole test; the first
# key a new one sends gets lost, so it starts with a Shift.
gn_keys() {
    local key script='const C = imports.gi.Clutter, G = imports.gi.GLib;
        if (!global.quilloraKeyboard) {
            global.quilloraKeyboard = C.get_default_backend().get_default_seat()
                .create_virtual_device(C.InputDeviceType.KEYBOARD_DEVICE);
            for (const s of [C.KeyState.PRESSED, C.KeyState.RELEASED])
                global.quilloraKeyboard.notify_keyval(G.get_monotonic_time(), C.KEY_Shift_L, s);
        }
        const k = global.quilloraKeyboard, press = (name, s) =>
            k.notify_keyval(G.get_monotonic_time(), C["KEY_" + name], s);'
    for key in "$@"; do
        case $key in
        shift+*) script+="press('Shift_L', C.KeyState.PRESSED); press('${key#shift+}', C.KeyState.PRESSED);
            press('${key#shift+}', C.KeyState.RELEASED); press('Shift_L', C.KeyState.RELEASED);" ;;
        *) script+="press('$key', C.KeyState.PRESSED); press('$key', C.KeyState.RELEASED);" ;;
        esac
    done
    gn_eval "$script" >/dev/null || x11_fail "the shell took no keys $*"
}

# The virtual pointer of the shell, made on first use, moves to a point of
# the screen.
gn_pointer_script='const C = imports.gi.Clutter, G = imports.gi.GLib;
    global.quilloraPointer ??= C.get_default_backend().get_default_seat()
        .create_virtual_device(C.InputDeviceType.POINTER_DEVICE);
    const p = global.quilloraPointer;'
gn_pointer_at() {
    gn_eval "$gn_pointer_script p.notify_absolute_motion(G.get_monotonic_time(), $1, $2);" >/dev/null ||
        x11_fail "the shell took no pointer motion to $1 $2"
}
# The left button of the virtual pointer goes down (PRESSED) or up
# (RELEASED) where the pointer is.
gn_button() {
    gn_eval "$gn_pointer_script
        p.notify_button(G.get_monotonic_time(), C.BUTTON_PRIMARY, C.ButtonState.$1);" >/dev/null ||
        x11_fail "the shell took no button $1"
}

# A screenshot of the whole screen, written by the shell as the user.
gn_screenshot() {
    local file="$x11_work/gnome-shot.png"
    rm -f "$file"
    wl_as_user gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell/Screenshot \
        --method org.gnome.Shell.Screenshot.Screenshot false false "$file" >/dev/null ||
        x11_fail "the shell took no screenshot"
    cp "$file" "$1"
}
