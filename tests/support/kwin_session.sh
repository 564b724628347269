# shellcheck shell=bash
# Helpers for the tests that run the program on KDE's KWin, on its virtual
# backend, natively on Wayland with no XWayland, on a session bus of the
# test's own, as the unprivileged user of wayland_session.sh. The installed
# kwin_wayland carries a file capability that these machines refuse to
# execute; a plain copy of it, still named kwin_wayland, runs. KWin's own
# scripting answers what windows there are, which has the focus and how they
# stack; keys and clicks go through its fake-input protocol (tests/wayland/
# fake_input), screenshots through org.kde.KWin.ScreenShot2. Sourced after
# x11_session.sh, wayland_session.sh and gnome_session.sh (its bus); every
# process is ended by its PID.

# Starts the session bus and KWin on a virtual output of 1280 x 1024, and
# waits until it answers on the bus. $1 is the fake-input client.
kw_start() {
    kw_fake_input=$1
    local kwin="$x11_work/bin/kwin_wayland"
    mkdir -p "$x11_work/bin" "$x11_work/kwin-scripts"
    cp /usr/bin/kwin_wayland "$kwin"
    chmod 0755 "$x11_work/bin" "$kwin"
    [ "$(id -u)" -ne 0 ] || chown -R "$wl_uid:$wl_uid" "$x11_work" "$XDG_RUNTIME_DIR"
    gn_start_bus "$XDG_RUNTIME_DIR/bus"
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
    export WAYLAND_DISPLAY=wayland-kwin
    # OpenGL on the software rasteriser: the screenshots need a GL scene.
    env -u QT_QPA_PLATFORM KWIN_COMPOSE=O2 LIBGL_ALWAYS_SOFTWARE=1 QT_QUICK_BACKEND=software \
        KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
        "${wl_user[@]}" "$kwin" --virtual --width 1280 --height 1024 --socket "$WAYLAND_DISPLAY" \
        --no-lockscreen --no-kactivities >"$x11_work/kwin.log" 2>&1 &
    x11_pids+=($!)
    wl_wait_compositor KWin $! "$x11_work/kwin.log" answer kw_answers
}
kw_answers() { gn_has_name --session org.kde.KWin && [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]; }

# Runs a KWin script and prints what it printed: its body gets `say(text)`,
# whose lines come back in order. Each run has a name of its own, so that
# its answer is told apart in KWin's log.
kw_script() {
    local file name mark
    name="quillora-$BASHPID-$(date +%s%N)"
    mark="$name-answer:"
    file="$x11_work/kwin-scripts/$name.js"
    printf 'function say(text) { print("%s" + text); }\n%s\nprint("%s-end");\n' "$mark" "$1" \
        "$mark" >"$file"
    chmod 0644 "$file"
    wl_as_user dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.loadScript "string:$file" "string:$name" >/dev/null || return 1
    # Runs the scripts loaded and not yet running: this one.
    wl_as_user dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.start >/dev/null || return 1
    for _ in $(seq 300); do
        grep -qF "$mark-end" "$x11_work/kwin.log" && break
        sleep 0.05
    done
    wl_as_user dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.unloadScript "string:$name" >/dev/null || true
    grep -qF "$mark-end" "$x11_work/kwin.log" || {
        echo "KWin did not run the script $file: $(grep -F "$name" "$x11_work/kwin.log" | tail -3)" >&2
        return 1
    }
    awk -v mark="$mark" '{ at = index($0, mark) } at && !index($0, mark "-end") {
        print substr($0, at + length(mark)) }' "$x11_work/kwin.log"
}

# The program's windows as KWin has them, one JSON object a line, bottom to
# top: id, title, app id, focused, frame and client rectangles.
kw_views() {
    kw_script 'const r = g => ({ x: g.x, y: g.y, width: g.width, height: g.height });
        const stack = workspace.clientList().filter(c => c.normalWindow);
        stack.sort((a, b) => a.stackingOrder - b.stackingOrder);
        for (const c of stack)
            say(JSON.stringify({ id: String(c.internalId), name: c.caption.replace(/\s*\u200e?<[0-9]+>\u200e?$/, ""),
                    app_id: c.desktopFileName || c.resourceClass, focused: c.active,
                    rect: r(c.frameGeometry), buffer: r(c.bufferGeometry) }));'
}

# Runs script on the window with KWin's id $1, as `c`.
kw_on_window() {
    kw_script "for (const c of workspace.clientList()) if (String(c.internalId) == '$1') { $2 }" \
        >/dev/null
}

# Makes the window the active one, in front, as a click on it does.
kw_activate() { kw_on_window "$1" 'workspace.activeClient = c;'; }

# The close command of the window's title bar.
kw_close() { kw_on_window "$1" 'c.closeWindow();'; }

# Linux key codes of the keys the tests type, in xdotool's names.
declare -gA kw_codes=([Tab]=15 [Return]=28 [space]=57 [F10]=68 [Down]=108 [shift]=42 [a]=30)
kw_keys() {
    local key codes=()
    for key in "$@"; do
        case $key in
        shift+*) codes+=("${kw_codes[shift]}+${kw_codes[${key#shift+}]}") ;;
        *) codes+=("${kw_codes[$key]}") ;;
        esac
    done
    wl_as_user "$kw_fake_input" key "${codes[@]}" || x11_fail "KWin took no keys $*"
}

kw_click() {
    wl_as_user "$kw_fake_input" click "$1" "$2" || x11_fail "KWin took no click at $1 $2"
}

# A screenshot of the whole screen: KWin writes its pixels, 32 bits each
# (blue, green, red, alpha in memory), into a pipe and says the size.
kw_screenshot() {
    local raw="$x11_work/kwin-shot.raw" size width height stride
    cat >"$x11_work/kwin-shot.py" <<'PY'
import os, sys, dbus
shot = dbus.SessionBus().get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2")
read, write = os.pipe()
info = shot.CaptureWorkspace({"native-resolution": True}, dbus.types.UnixFd(write),
                             dbus_interface="org.kde.KWin.ScreenShot2")
os.close(write)
with open(sys.argv[1], "wb") as out:
    while chunk := os.read(read, 1 << 20):
        out.write(chunk)
print(int(info["width"]), int(info["height"]), int(info["stride"]))
PY
    size=$(wl_as_user /usr/bin/python3 "$x11_work/kwin-shot.py" "$raw") || x11_fail "KWin took no screenshot"
    read -r width height stride <<<"$size"
    [ "$stride" = $((width * 4)) ] || x11_fail "KWin's screenshot has rows of $stride bytes"
    convert -size "${width}x${height}" -depth 8 "bgra:$raw" -alpha off "$1"
}
