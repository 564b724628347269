#!/bin/bash
# A GTK 3 application as the page's handler on sway: a running viewer
# (tests/wayland/gtk_viewer.py) that is given the page a second time must
# come to the front, which GTK 3 does only with the activation token under
# DESKTOP_STARTUP_ID. Run twice on the same steps: as the program starts it,
# the viewer ends focused; started with that variable taken away, it must
# not, so the check can fail.
#   gtk_handler.sh <quillora>
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/support/wayland_session.sh
source "$here/../support/wayland_session.sh"
wl_prepare
mkdir -m 0700 "$x11_work/tmp"
x11_install_recorder "$x11_work/opened"
cp "$here/gtk_viewer.py" "$x11_work/gtk_viewer.py"
chmod 0644 "$x11_work/gtk_viewer.py"
export QUILLORA_VIEWER_LOG="$x11_work/viewed"
: >"$QUILLORA_VIEWER_LOG"
wl_start
wl_start_session_bus
[ "$(id -u)" -ne 0 ] || chown "$wl_uid:$wl_uid" "$QUILLORA_VIEWER_LOG"

# The viewer is the handler; $1 is put before it on its command line.
viewer_as_handler() {
    cat >"$x11_work/recorder" <<SCRIPT
#!/bin/sh
exec $1 /usr/bin/python3 "$x11_work/gtk_viewer.py" "\$@"
SCRIPT
}

viewed() { [ "$(wc -l <"$QUILLORA_VIEWER_LOG")" -ge "$1" ]; }

# Opens the page twice from "Continuing", the second time with the viewer
# running and the lesson in front; the viewer's con id is in $viewer.
open_twice() {
    local lesson
    : >"$QUILLORA_VIEWER_LOG"
    wl_start_program "$program" TMPDIR="$x11_work/tmp" GDK_BACKEND=wayland
    lesson=$(wl_open_continuing)
    wl_keys -k Return
    viewer=$(wl_window "Page viewer")
    x11_until 300 viewed 1 || x11_fail "the viewer never got the page"
    wl_focus "$lesson" continuing
    wl_keys -k Return
    x11_until 300 viewed 2 || x11_fail "the running viewer never got the page again"
}

# Ends the program and the viewer, whose window goes with it.
close_all() {
    wl_as_user swaymsg "[app_id=quillora-page-viewer] kill" >/dev/null
    wl_wait_gone "$1"
    x11_stop_pid "$x11_program_pid"
}

viewer_as_handler ""
open_twice
wl_wait_focused "$viewer" "the viewer given the token"
close_all "$viewer"

viewer_as_handler "env -u DESKTOP_STARTUP_ID"
open_twice
# The viewer logs the page once sway has handled its window's request.
[ "$(wl_view "$viewer" .focused)" = false ] ||
    x11_fail "the viewer came to the front without DESKTOP_STARTUP_ID: the check cannot fail"
close_all "$viewer"
echo "PASS: the GTK 3 viewer came to the front with the token, and only with it"
