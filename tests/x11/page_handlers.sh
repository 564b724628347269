#!/bin/bash
# End to end on the real X11 platform: the user double-clicks the example
# object of "continuing" with the mouse, and the desktop's default
# application for text/html is a recorder that this test installs, on a
# session bus of the test's own.
#   page_handlers.sh <quillora> <quillora_describe> <case> [screenshot.png]
# Cases:
#   snap       the handler's desktop entry says it is a snap; the bus has the
#              document portal: the handler gets the page inside the portal,
#              granted to snap.<name>
#   flatpak    the same for a Flatpak application id
#   no-portal  a snap handler, a bus without the portal: the plain path
#   no-bus     a snap handler, and the session's bus address leads nowhere:
#              the plain path
#   failing    the handler exits with failure: the example object's tooltip
#              tells where the page is; once the handler works, a second
#              double-click opens it
#   none       no handler at all: the same notice; once a handler is
#              installed, a second double-click opens the page
#   hostile    the user's mimeapps.list is a FIFO, which would block whoever
#              opens it for good: the notice shows, the handler named in the
#              system's list is not started, and the lesson window still
#              closes with Alt+F4
#   proc-list  the user's mimeapps.list is a link to /proc/self/mem, a
#              regular file of size 0 that no read gets through: the same
#   fifo-entry the default's desktop entry is a FIFO: the notice shows at
#              once, not after the lookup's time limit; once the entry is
#              mended, the next double-click opens the page in the same run
#   hidden     the default's desktop entry is marked Hidden (deleted): it is
#              not started and the notice shows
#   unwritable TMPDIR unset and /tmp shared without its sticky bit (in a
#              mount namespace of the program's own): nothing is written or
#              started, and the object's notice, read over AT-SPI, says that
#              the page could not be saved and why
# Afterwards nothing is new in HOME or the config and data folders, and no
# mount of the portal is left.
set -euo pipefail
program=$1
describe=$2
case=$3
shot=${4:-}
# shellcheck source=tests/support/x11_session.sh
source "$(dirname "$0")/../support/x11_session.sh"
x11_prepare
x11_read_layout "$describe"

# For the program only the test's own folders take part: no browser of
# this machine, no default set on it.
sysconfig="$x11_work/sysconfig"
sysdata="$x11_work/sysdata"
mkdir -p "$sysconfig" "$sysdata/applications" "$XDG_DATA_HOME/applications"

# The page goes into a temporary folder whose name holds what a shell or a
# URL would take apart; the handler must still get it byte for byte.
tmp="$x11_work/tmp 100% #1 'q' \"x\" ä -rf"
mkdir -m 0700 "$tmp"
page="$(realpath "$tmp")/quillora-$(id -u)/homepage.html"

# The recorder: its arguments, NUL-terminated, and the bytes of the file it
# was given, read through the path it got, as the application would.
handler_dir="$x11_work/my handler"
mkdir "$handler_dir"
record="$x11_work/record"
make_handler() { # $1: exit status
    cat >"$handler_dir/run" <<SCRIPT
#!/bin/sh
printf '%s\0' "\$@" >"$record.args.part"
cat -- "\$2" >"$record.bytes" 2>"$record.err" || :
mv "$record.args.part" "$record.args"
exit $1
SCRIPT
    chmod +x "$handler_dir/run"
}
install_handler() { # $1: extra desktop entry lines; $2: the config folder for the default
    cat >"$sysdata/applications/test-browser.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Test browser
Exec="$handler_dir/run" --page %f
MimeType=text/html;
$1
ENTRY
    printf '[Default Applications]\ntext/html=test-browser.desktop\n' >"${2:-$XDG_CONFIG_HOME}/mimeapps.list"
}

# A session bus of the test's own, with or without the portals that Debian
# installs. Services it starts inherit this environment: the portal mounts
# in $XDG_RUNTIME_DIR/doc.
start_bus() { # $1: a folder of D-Bus service files
    x11_write_bus_config "$x11_work/bus.conf" "$XDG_RUNTIME_DIR/bus" "$1"
    : >"$x11_work/bus.address"
    dbus-daemon --config-file="$x11_work/bus.conf" --nofork --print-address=3 \
        3>"$x11_work/bus.address" >"$x11_work/bus.log" 2>&1 &
    bus_pid=$!
    x11_pids+=("$bus_pid")
    for _ in $(seq 50); do
        [ -s "$x11_work/bus.address" ] && break
        sleep 0.1
    done
    [ -s "$x11_work/bus.address" ] || x11_fail "no session bus: $(cat "$x11_work/bus.log")"
    DBUS_SESSION_BUS_ADDRESS=$(head -1 "$x11_work/bus.address")
    export DBUS_SESSION_BUS_ADDRESS
}
bus_pid=""
portal_mount="$XDG_RUNTIME_DIR/doc"
mounted() { grep -qF " $portal_mount fuse" /proc/mounts; }

# Ends the bus, so that the portal leaves and takes its mount along, and
# waits for that; a mount still there is removed and reported.
portal_pids=()
stop_bus() {
    [ -n "$bus_pid" ] || return 0
    kill "${x11_program_pid:-}" 2>/dev/null || true
    kill "$bus_pid" 2>/dev/null || true
    # The portal's processes are not this script's children: once gone,
    # their PIDs may be another's, so each is ended only while it is still
    # the portal process it was.
    # A process that has ended but is not reaped yet counts as gone.
    local pid name
    running() {
        local state
        state=$(awk '{ print $2, $3 }' "/proc/$1/stat" 2>/dev/null || true)
        [ "${state% *}" = "$2" ] && [ "${state##* }" != Z ] && [ "${state##* }" != X ]
    }
    for pid in "${portal_pids[@]}"; do
        name="($(cat "/proc/$pid/comm" 2>/dev/null || true))"
        for _ in $(seq 50); do
            running "$pid" "$name" || continue 2
            sleep 0.1
        done
        kill "$pid" 2>/dev/null || true
    done
    bus_pid=""
    if mounted; then
        fusermount3 -u -z "$portal_mount" 2>/dev/null || umount -l "$portal_mount" 2>/dev/null || true
        echo "a mount of the document portal was left behind" >"$x11_work/mount-left"
    fi
}
x11_exit_hooks+=(stop_bus)

# The process behind a name on the bus, to end it by its PID.
bus_pid_of() {
    timeout 5 dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID "string:$1" 2>/dev/null |
        awk '/uint32/ { print $2 }'
}

wait_record() {
    for _ in $(seq 100); do
        [ -e "$record.args" ] && return 0
        kill -0 "$x11_program_pid" 2>/dev/null || x11_fail "the program ended: $(cat "$x11_work/program.log")"
        sleep 0.05
    done
    x11_fail "the handler was not started; program log: $(cat "$x11_work/program.log")"
}

# The arguments the handler got, one per line for messages.
got_args() { tr '\0' '\n' <"$record.args"; }

# Checks that the handler got "--page <path>" for a file holding the page.
expect_path() { # $1: a regular expression for the path, or the exact path with -x
    local path
    path=$(got_args | sed -n 2p)
    [ "$(got_args | sed -n 1p)" = "--page" ] || x11_fail "the handler got '$(got_args)'"
    [ "$(tr -cd '\0' <"$record.args" | wc -c)" = 2 ] || x11_fail "the handler got '$(got_args)'"
    if [ "$1" = -x ]; then
        cmp -s "$record.args" <(printf '%s\0' --page "$2") ||
            x11_fail "the handler got '$path', not '$2'"
    else
        [[ "$path" =~ $1 ]] || x11_fail "the handler got '$path'"
    fi
    cmp -s "$record.bytes" <("$describe" page continuing) ||
        x11_fail "what the handler read at '$path' is not the page: $(cat "$record.err")"
}

# What may not change: HOME, the user's config and data folders.
snapshot() {
    find "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" -printf '%p %y %s %T@\n' | sort
}

case $case in
snap | no-portal | no-bus) install_handler "X-SnapInstanceName=quillora-test" ;;
flatpak) install_handler "X-Flatpak=org.quillora.TestBrowser" ;;
failing) install_handler "" ;;
none) ;;
hostile)
    install_handler "" "$sysconfig"
    rm -f "$XDG_CONFIG_HOME/mimeapps.list"
    mkfifo "$XDG_CONFIG_HOME/mimeapps.list"
    ;;
proc-list)
    install_handler "" "$sysconfig"
    ln -s /proc/self/mem "$XDG_CONFIG_HOME/mimeapps.list"
    ;;
fifo-entry)
    install_handler ""
    rm "$sysdata/applications/test-browser.desktop"
    mkfifo "$sysdata/applications/test-browser.desktop"
    ;;
hidden) install_handler "Hidden=true" ;;
unwritable) install_handler "" ;;
*) x11_fail "unknown case $case" ;;
esac
make_handler 0
[ "$case" = failing ] && make_handler 3
x11_start
case $case in
snap | flatpak)
    [ -c /dev/fuse ] || {
        echo "SKIP: no /dev/fuse here, so the document portal cannot mount its file system"
        exit 77
    }
    start_bus /usr/share/dbus-1/services
    ;;
no-portal | failing | none | hostile | proc-list | fifo-entry | hidden)
    mkdir "$x11_work/no-services"
    start_bus "$x11_work/no-services"
    ;;
unwritable)
    # The accessibility bus is among the system's services.
    start_bus /usr/share/dbus-1/services
    x11_start_a11y_bus
    ;;
no-bus)
    # Not unset: without an address the toolkit would start a bus of its
    # own where dbus-x11 is installed.
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$x11_work/gone/bus"
    ;;
esac
before=$(snapshot)

if [ "$case" = unwritable ]; then
    # In a mount namespace of the program's own, /tmp is a file system open
    # to everyone without the sticky bit; the session's own folders and the
    # X server's socket are put back into it.
    [ "$(id -u)" = 0 ] || {
        echo "SKIP: a mount namespace of the program's own takes root"
        exit 77
    }
    # Private, so that nothing mounted there shows outside. That cannot be
    # had where the root is no mount point (a chroot, as on a CI machine
    # set up with debootstrap) or mounting is not allowed (a container).
    unshare --mount --propagation private true 2>"$x11_work/unshare.log" || {
        echo "SKIP: no mount namespace of the program's own here: $(cat "$x11_work/unshare.log")"
        exit 77
    }
    [[ "$x11_work" == /tmp/* ]] || x11_fail "the session's folder $x11_work is not under /tmp"
    # The old /tmp stays reachable under /mnt while the new one is set up.
    [ -d /mnt ] || x11_fail "no /mnt to keep the old /tmp under"
    # shellcheck disable=SC2016
    shared_tmp='mount --bind /tmp /mnt && mount -t tmpfs -o mode=0777 shared /tmp &&
        mkdir "$0" /tmp/.X11-unix && mount --bind "/mnt/${0#/tmp/}" "$0" &&
        mount --bind /mnt/.X11-unix /tmp/.X11-unix && exec "$@"'
    x11_start_command unshare --mount --propagation private sh -c "$shared_tmp" "$x11_work" \
        env -u TMPDIR QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 XDG_CONFIG_DIRS="$sysconfig" \
        XDG_DATA_DIRS="$sysdata" "$program"
else
    x11_start_program "$program" TMPDIR="$tmp" XDG_CONFIG_DIRS="$sysconfig" XDG_DATA_DIRS="$sysdata"
fi
lesson=$(x11_open_continuing)
x11_double_click_example
start=$(date +%s%N)

lesson_gone() { ! xwininfo -id "$lesson" 2>/dev/null | grep -q "IsViewable"; }

# Whether the example object shows a tooltip when the mouse rests on it:
# the program then has one more visible window, the tooltip.
windows_now() { xdotool search --onlyvisible --pid "$x11_program_pid" 2>/dev/null | wc -l; }
tooltip_shown() { # $1: how many tenths of a second to wait for it
    local base
    xdotool mousemove --sync 5 5
    base=$(windows_now)
    # shellcheck disable=SC2046
    xdotool mousemove --sync $(x11_control_point "$lesson" continuing OLE1 40 20)
    for _ in $(seq "${1:-30}"); do
        [ "$(windows_now)" -gt "$base" ] && return 0
        sleep 0.1
    done
    return 1
}

case $case in
hostile | proc-list | fifo-entry | hidden | unwritable)
    # The notice is there within three seconds, before the lookup's limit.
    tooltip_shown || x11_fail "no notice on the example object"
    [ -n "$shot" ] && import -window root "$shot"
    [ ! -e "$record.args" ] || x11_fail "the handler was started: '$(got_args)'"
    if [ "$case" = unwritable ]; then
        [ -z "$(ls -A "$tmp")" ] || x11_fail "something was written into $tmp"
        x11_track_a11y_registry
        notice=$(/usr/bin/python3 "$(dirname "$0")/atspi_notice.py" Continuing) ||
            x11_fail "no notice over AT-SPI; program log: $(cat "$x11_work/program.log")"
        expected="Your page could not be saved, because there is no folder for temporary files that only you can use."
        [ "$notice" = "$expected" ] || x11_fail "the notice says '$notice'"
    else
        cmp -s "$page" <("$describe" page continuing) || x11_fail "the page was not written"
    fi
    if [ "$case" = fifo-entry ]; then
        # Mended in the same run: the next double-click opens the page.
        rm "$sysdata/applications/test-browser.desktop"
        install_handler "" "$sysconfig"
        x11_double_click_example
        wait_record
        expect_path -x "$page"
        x11_wait_no_children
    fi
    # The window still takes its close command: the user-interface thread
    # is not stuck in the desktop's settings.
    xdotool windowactivate "$lesson"
    x11_wait_active "$lesson" "the lesson window"
    # On a loaded machine the key now and then never reaches the window
    # manager's binding: under the whole suite the lesson stayed, active and
    # with the input focus, the program idle in its event loop, and the
    # same key once more closed it. So it is sent again every ten seconds
    # while the lesson is still the active window; a window thread stuck in
    # the settings takes none of them.
    for _ in 1 2 3; do
        xdotool key --clearmodifiers alt+F4
        x11_until 100 lesson_gone && break
        x11_is_active "$lesson" || break
    done
    x11_wait_gone "$lesson"
    kill -0 "$x11_program_pid" || x11_fail "the program ended"
    stop_bus
    after=$(snapshot)
    [ "$before" = "$after" ] || x11_fail "HOME, config or data changed: $(diff <(echo "$before") <(echo "$after"))"
    echo "PASS: $case: notice shown, nothing started behind it, the window closed"
    exit 0
    ;;
esac

case $case in
snap | flatpak)
    wait_record
    app=snap.quillora-test
    [ "$case" = flatpak ] && app=org.quillora.TestBrowser
    if ! mounted; then
        x11_fail "the document portal did not mount $portal_mount (fuse3, /dev/fuse): $(cat "$x11_work/bus.log")"
    fi
    expect_path "^$portal_mount/[A-Za-z0-9]+/homepage\.html\$"
    doc=$(got_args | sed -n 2p | awk -F/ '{ print $(NF - 1) }')
    # The portal grants the page to that application, under its own view,
    # and for reading only: a write through the application's path fails and
    # the page stays as it was.
    granted="$portal_mount/by-app/$app/$doc/homepage.html"
    cmp -s "$granted" <("$describe" page continuing) ||
        x11_fail "$app does not see the page in the portal"
    if (printf 'changed' >>"$granted") 2>/dev/null; then
        x11_fail "$app may write to the page through the portal"
    fi
    cmp -s "$page" <("$describe" page continuing) || x11_fail "the page changed through the portal"
    for name in org.freedesktop.portal.Documents org.freedesktop.impl.portal.PermissionStore; do
        pid=$(bus_pid_of "$name")
        [ -n "$pid" ] && portal_pids+=("$pid")
    done
    ;;
no-portal | no-bus)
    wait_record
    expect_path -x "$page"
    ;;
failing | none)
    # The handler fails (or there is none): the object tells where the page is.
    [ "$case" = none ] || wait_record
    tooltip_shown || x11_fail "no notice on the example object"
    [ -n "$shot" ] && import -window root "$shot"
    kill -0 "$x11_program_pid" || x11_fail "the program ended"
    x11_window "Continuing" >/dev/null
    cmp -s "$page" <("$describe" page continuing) || x11_fail "the page was not written"
    # Once a working handler is there, the next double-click opens the page
    # and the notice goes.
    rm -f "$record.args"
    make_handler 0
    [ "$case" = failing ] || install_handler "" "$sysconfig"
    x11_double_click_example
    wait_record
    expect_path -x "$page"
    # Until the program has reaped the handler, the notice is still up.
    x11_wait_no_children
    # The toolkit shows a tooltip 0.7 s after the mouse comes to rest.
    ! tooltip_shown 15 || x11_fail "the notice stayed after the page was opened"
    ;;
esac
echo "handler started $(( ($(date +%s%N) - start) / 1000000 )) ms after the double-click"

kill -0 "$x11_program_pid" || x11_fail "the program ended"
[ -z "$shot" ] || [ -e "$shot" ] || import -window root "$shot"
stop_bus
[ ! -e "$x11_work/mount-left" ] || x11_fail "$(cat "$x11_work/mount-left")"
after=$(snapshot)
[ "$before" = "$after" ] || x11_fail "HOME, config or data changed: $(diff <(echo "$before") <(echo "$after"))"
echo "PASS: $case: the handler got '$(got_args | sed -n 2p)'"
