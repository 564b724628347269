#!/bin/bash
# The Windows program's windows at 120 and 144 dpi: a Wine prefix of its own
# (the shared one stays at 96 for the other tests) is set to each resolution
# in turn, and the in-process test compares what Windows made with the core's
# boxes at that resolution.
#   dpi.sh <win32_dpi_tests.exe> <prefix folder>
# Runs on the display of tests/win32/wine_fixture.sh.
set -euo pipefail
tests=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/support/wine_session.sh
source "$here/../support/wine_session.sh"
x11_work=$(mktemp -d "${TMPDIR:-/tmp}/quillora-wine-dpi.XXXXXX")
export WINEPREFIX=$2
stop_server() {
    # Bounded: a server that does not go in ten seconds is killed.
    timeout 10 wineserver -k 2>/dev/null || true
    timeout 10 wineserver -w 2>/dev/null || true
}
remove_prefix() {
    stop_server
    rm -rf "$WINEPREFIX"
}
x11_exit_hooks=(remove_prefix)
trap x11_cleanup EXIT
rm -rf "$WINEPREFIX"
wine_prepare ""

failed=()
for dpi in 120 144; do
    # Wine reads the resolution from the user's desktop settings.
    cat >"$x11_work/dpi.reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"LogPixels"=dword:$(printf %08x "$dpi")
REG
    wine regedit /S "$(winepath -w "$x11_work/dpi.reg" 2>/dev/null)" >>"$x11_work/regedit.log" 2>&1 ||
        x11_fail "regedit failed"
    echo "== $dpi dpi"
    QUILLORA_PREFIX_DPI=$dpi timeout 60 wine "$tests" --gtest_brief=1 || failed+=("$dpi")
done
[ ${#failed[@]} -eq 0 ] || x11_fail "the windows at ${failed[*]} dpi"
