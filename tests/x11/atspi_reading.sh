#!/bin/bash
# End to end with a real assistive-technology stack: a private display with
# openbox, a session bus of its own, the accessibility bus started before the
# program, and a reader on pyatspi that checks what a screen reader gets
# (tests/x11/atspi_reader.py). The desktop's opener for text/html is a
# recorder, so the example object's Press action can be seen to open the
# page. The whole run is bounded; everything it starts is ended by its PID.
#   atspi_reading.sh <quillora> <quillora_describe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/support/x11_session.sh
source "$here/../support/x11_session.sh"

if [ "${1:-}" != "--in-session" ]; then
    # A home and runtime folder of its own first, so that the session bus
    # and the accessibility bus it starts keep their sockets in there.
    x11_prepare
    export QUILLORA_X11_WORK=$x11_work
    status=0
    timeout --kill-after=5 60 dbus-run-session -- bash "$0" --in-session "$@" || status=$?
    [ "$status" -ne 124 ] || echo "FAIL: the run took longer than 60 seconds" >&2
    exit "$status"
fi

program=$2
describe=$3
x11_work=$QUILLORA_X11_WORK
trap x11_cleanup EXIT
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || x11_fail "no session bus"

# The page opener: a recorder is the only application for text/html.
opened="$x11_work/opened"
x11_install_recorder "$opened"
tmp="$x11_work/tmp"
mkdir -m 0700 "$tmp"

x11_start

# The PID of the process that owns a name on a bus.
bus_pid() {
    dbus-send --bus="$1" --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID "string:$2" | awk '{ print $2 }'
}

# The accessibility bus, before the program, as a desktop session has it.
reply=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress) || x11_fail "the accessibility bus did not start"
a11y_bus=$(tr -d '[:space:]' <<<"$reply")
launcher=$(bus_pid "$DBUS_SESSION_BUS_ADDRESS" org.a11y.Bus)
[ -n "$launcher" ] || x11_fail "no PID for the accessibility bus launcher"
x11_pids+=("$launcher")
# Its bus daemon is the launcher's child.
for pid in $(ps -o pid= --ppid "$launcher"); do x11_pids+=("$pid"); done

x11_start_program "$program" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 TMPDIR="$tmp"
x11_window "Quillora. By Brennik" >/dev/null
# The registry comes up on the accessibility bus when the program asks for it.
for _ in $(seq 100); do
    registry=$(bus_pid "$a11y_bus" org.a11y.atspi.Registry 2>/dev/null) && break
    sleep 0.1
done
[ -n "${registry:-}" ] || x11_fail "the accessibility registry did not start"
x11_pids+=("$registry")

/usr/bin/python3 "$here/atspi_reader.py" "$opened" ||
    x11_fail "the reader failed; program log: $(cat "$x11_work/program.log")"
# Press wrote the lesson's page and handed exactly that file to the opener.
cmp "$(cat "$opened")" <("$describe" page continuing) || x11_fail "the opened file is not the page"
kill -0 "$x11_program_pid" || x11_fail "the program ended"
