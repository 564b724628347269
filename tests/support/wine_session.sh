# shellcheck shell=bash
# Helpers for running the Windows program under Wine on a private Xvfb
# display with openbox: the X11 helpers beside this file, plus a Wine prefix set
# up the way a Windows desktop looks to the program. Sourced by the tests.
# shellcheck source=tests/support/x11_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/x11_session.sh"
# shellcheck source=tools/wine_prefix.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/wine_prefix.sh"

# Makes the prefix in the work folder, unless WINEPREFIX names one already
# made for this run, set up as tools/wine_prefix.sh sets up a newcomer's.
# The recorder program (its Windows path in $1) is the open command of HTML
# files.
wine_prepare() {
    local recorder=$1
    export WINEDLLOVERRIDES="winemenubuilder.exe=d" WINEDEBUG="${WINEDEBUG:--all}"
    quillora_wine_prefix "${WINEPREFIX:-$x11_work/prefix}" "$x11_work/wineboot.log" ||
        x11_fail "the Wine prefix could not be made: $(tail -5 "$x11_work/wineboot.log")"
    local reg="$x11_work/setup.reg"
    local command
    command=$(printf '\\"%s\\" \\"%%1\\"' "${recorder//\\/\\\\}")
    cat >"$reg" <<REG
REGEDIT4

[HKEY_CLASSES_ROOT\\.html]
@="htmlfile"

[HKEY_CLASSES_ROOT\\htmlfile\\shell\\open\\command]
@="$command"
REG
    wine_import "$reg"
}

# Imports the registry file $1 into the prefix, a minute at the most; fails
# with the end of what regedit said.
wine_import() {
    timeout 60 wine regedit /S "$(winepath -w "$1" 2>/dev/null)" >>"$x11_work/regedit.log" 2>&1 ||
        x11_fail "regedit did not import $1: $(tail -5 "$x11_work/regedit.log")"
}

# Ends the Wine server of the prefix in WINEPREFIX and waits until it has
# gone, a minute at the most (on a loaded machine its processes may take a
# while to go); says so on stderr if it is still there then.
wine_stop_server() {
    timeout 10 wineserver -k 2>/dev/null || true
    timeout 60 wineserver -w 2>/dev/null ||
        echo "the Wine server of $WINEPREFIX was still running a minute after it was told to end" >&2
}

wine_remove_prefix() {
    wine_stop_server
    rm -rf "$WINEPREFIX"
}

# Gives the script a Wine prefix of its own in the folder $1, never the
# caller's: what a run before left there is removed now, and when the
# script exits the prefix's server is ended and the folder removed, before
# x11_cleanup ends the script's processes. Sets the exit trap, so x11_work
# must be set first; wine_prepare then makes the prefix.
wine_private_prefix() {
    export WINEPREFIX=$1
    x11_exit_hooks+=(wine_remove_prefix)
    trap x11_cleanup EXIT
    rm -rf "$WINEPREFIX"
}

# The start of a test that runs on the display of tests/win32/wine_fixture.sh
# in a prefix of its own in the folder $1 (wine_private_prefix): a work
# folder of its own, named after $2, and the prefix made, with the Windows
# program $3 as the open command of HTML files (none where it is empty).
wine_private_session() {
    x11_work=$(mktemp -d "${TMPDIR:-/tmp}/quillora-wine-$2.XXXXXX")
    wine_private_prefix "$1"
    wine_prepare "${3:+$(winepath -w "$3" 2>/dev/null)}"
}

# Starts a Windows program under Wine in the background; its PID is in
# x11_program_pid.
wine_start_program() {
    local program=$1
    shift
    x11_start_command wine "$program" "$@"
}

# Waits until the program started last has ended; its exit status is then
# in wine_status. Returns 1 if it is still running after ten seconds.
wine_wait_exit() {
    x11_wait_exit || return 1
    wine_status=$x11_status
}
