#!/bin/bash
# The shared set-up of the Windows program's tests: one private X display
# (Xvfb with openbox) and one fresh Wine prefix for the whole test run.
#   wine_fixture.sh setup <state folder> <open_recorder.exe>
#   wine_fixture.sh run <state folder> <command> [arguments]   on that display and prefix
#   wine_fixture.sh cleanup <state folder>
# The screen is large enough for the windows at 144 dpi. The set-up leaves
# the X server and the window manager running, detached, with their PIDs in
# the state folder; the clean-up ends exactly those, and the prefix's Wine
# server.
set -euo pipefail
action=$1
state=$2
shift 2
here=$(dirname "$0")
# shellcheck source=tests/support/wine_session.sh
source "$here/../support/wine_session.sh"

stop_recorded() {
    local pid
    [ -f "$state/pids" ] || return 0
    # Newest first: the window manager, then the X server.
    for pid in $(tac "$state/pids"); do
        x11_stop_pid "$pid"
    done
    rm -f "$state/pids"
}

case "$action" in
setup)
    recorder=$1
    export WINEPREFIX="$state/prefix"
    if [ -d "$state" ]; then
        WINEPREFIX="$state/prefix" wine_stop_server
        stop_recorded
        rm -rf "$state"
    fi
    mkdir -p "$state"
    x11_work="$state"
    X11_KEEP_WORK=1
    # Should the set-up fail, what it started is ended.
    x11_exit_hooks=(wine_stop_server)
    trap x11_cleanup EXIT
    # Detached, so the test ends while they keep running.
    x11_detached=1
    x11_start 1600x1280x24
    wine_prepare "$(winepath -w "$recorder" 2>/dev/null)"
    printf '%s\n' "${x11_pids[@]}" >"$state/pids"
    trap - EXIT
    echo "display $DISPLAY, prefix $WINEPREFIX"
    ;;
run)
    export WINEPREFIX="$state/prefix" WINEDEBUG="${WINEDEBUG:--all}"
    export WINEDLLOVERRIDES="winemenubuilder.exe=d"
    DISPLAY=":$(tr -d "[:space:]" <"$state/display")"
    export DISPLAY
    exec "$@"
    ;;
cleanup)
    WINEPREFIX="$state/prefix" wine_stop_server
    stop_recorded
    ;;
*)
    echo "usage: wine_fixture.sh setup|run|cleanup STATE ..." >&2
    exit 2
    ;;
esac
