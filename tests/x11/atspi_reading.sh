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

x11_own_session 60 "$0" "$@"
program=$2
describe=$3

# The page opener: a recorder is the only application for text/html. It
# fails for the page of "starting", whose example object then shows the
# notice.
opened="$x11_work/opened"
x11_install_recorder "$opened"
cat >"$x11_work/recorder" <<SCRIPT
#!/bin/sh
case "\$1" in */homepage1.html) exit 1 ;; esac
for argument in "\$@"; do printf '%s\n' "\$argument"; done >>"$opened"
SCRIPT
tmp="$x11_work/tmp"
mkdir -m 0700 "$tmp"

x11_start

x11_start_a11y_bus
x11_start_program "$program" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 TMPDIR="$tmp"
x11_window "Quillora. By Brennik" >/dev/null
x11_track_a11y_registry

/usr/bin/python3 "$here/atspi_reader.py" "$opened" ||
    x11_fail "the reader failed; program log: $(cat "$x11_work/program.log")"
# Press wrote the lesson's page and handed exactly that file to the opener.
cmp "$(cat "$opened")" <("$describe" page continuing) || x11_fail "the opened file is not the page"
kill -0 "$x11_program_pid" || x11_fail "the program ended"
