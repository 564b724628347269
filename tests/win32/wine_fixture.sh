#!/bin/bash
# The shared set-up of the Windows program's tests: one private X display
# (Xvfb with openbox) and one fresh Wine prefix for the whole test run.
#   wine_fixture.sh setup <state folder> <open_recorder.exe>
#   wine_fixture.sh run <state folder> <command> [arguments]   on that display and prefix
#   wine_fixture.sh cleanup <state folder>
# The screen is large enough for the windows at 144 dpi. The set-up leaves the X server and the window manager running, detached,
# with their PIDs in the state folder; the clean-up ends exactly those, and
# the prefix's Wine server.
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
        WINEPREFIX="$state/prefix" wineserver -k 2>/dev/null || true
        stop_recorded
        rm -rf "$state"
    fi
    mkdir -p "$state"
    x11_work="$state"
    # Started in sessions of their own and with no tie to this script's
    # output, so the test ends while they keep running.
    : >"$state/display"
    setsid Xvfb -displayfd 3 -nolisten tcp -screen 0 1600x1280x24 3>"$state/display" \
        </dev/null >"$state/xvfb.log" 2>&1 &
    echo $! >>"$state/pids"
    for _ in $(seq 100); do
        [ -s "$state/display" ] && break
        sleep 0.1
    done
    [ -s "$state/display" ] || { stop_recorded; x11_fail "Xvfb reported no display"; }
    DISPLAY=":$(tr -d "[:space:]" <"$state/display")"
    export DISPLAY
    setsid openbox --sm-disable </dev/null >"$state/openbox.log" 2>&1 &
    echo $! >>"$state/pids"
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.1
    done
    wine_prepare "$(winepath -w "$recorder" 2>/dev/null)"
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
    WINEPREFIX="$state/prefix" wineserver -k 2>/dev/null || true
    stop_recorded
    ;;
*)
    echo "usage: wine_fixture.sh setup|run|cleanup STATE ..." >&2
    exit 2
    ;;
esac
