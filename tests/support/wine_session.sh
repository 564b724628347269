# shellcheck shell=bash
# Helpers for running the Windows program under Wine on a private Xvfb
# display with openbox: the X11 helpers beside this file, plus a Wine prefix set
# up the way a Windows desktop looks to the program. Sourced by the tests.
# shellcheck source=tests/support/x11_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/x11_session.sh"

# Makes the prefix in the work folder, unless WINEPREFIX names one already
# made for this run: booted, with the bitmap "MS Sans Serif" in its Fonts
# folder and "OCR A Extended" mapped to the OCR-A face, as on a desktop that
# has both. The recorder program (its Windows path in $1) is the open command
# of HTML files.
wine_prepare() {
    local recorder=$1
    export WINEDLLOVERRIDES="winemenubuilder.exe=d" WINEDEBUG="${WINEDEBUG:--all}"
    export WINEPREFIX="${WINEPREFIX:-$x11_work/prefix}"
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wineboot -i >"$x11_work/wineboot.log" 2>&1 ||
            x11_fail "wineboot failed: $(tail -5 "$x11_work/wineboot.log")"
    fi
    local fonts="$WINEPREFIX/drive_c/windows/Fonts"
    mkdir -p "$fonts"
    cp /usr/share/wine/fonts/sserife.fon "$fonts/"
    local reg="$x11_work/setup.reg"
    local command
    command=$(printf '\\"%s\\" \\"%%1\\"' "${recorder//\\/\\\\}")
    cat >"$reg" <<REG
REGEDIT4

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]
"OCR A Extended"="OCRA"

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]
"MS Sans Serif 8,10,12,14,18,24"="sserife.fon"

[HKEY_CLASSES_ROOT\\.html]
@="htmlfile"

[HKEY_CLASSES_ROOT\\htmlfile\\shell\\open\\command]
@="$command"
REG
    wine regedit /S "$(winepath -w "$reg" 2>/dev/null)" >>"$x11_work/wineboot.log" 2>&1 ||
        x11_fail "regedit failed"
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
