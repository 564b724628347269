#!/bin/bash
# What a Windows screen reader gets of every window, read from a process of
# its own (tests/win32/accessibility_probe.cpp) while the program runs under
# Wine, in a prefix of its own where nothing opens HTML pages, so pressing
# an example object ends in its notice.
#   accessibility.sh <quillora.exe> <accessibility_probe.exe> <prefix folder>
# Runs on the display of tests/win32/wine_fixture.sh.
set -euo pipefail
exe=$1
probe=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/support/wine_session.sh
source "$here/../support/wine_session.sh"
wine_private_session "$3" a11y ""
# No application for HTML files at all.
cat >"$x11_work/no-html.reg" <<'REG'
REGEDIT4

[-HKEY_CLASSES_ROOT\.html]
[-HKEY_CLASSES_ROOT\htmlfile]
REG
wine_import "$x11_work/no-html.reg"

wine_start_program "$exe"
status=0
timeout 120 wine "$probe" || status=$?
[ "$status" -ne 124 ] || x11_fail "the probe took longer than 120 seconds"
[ "$status" -eq 0 ] || x11_fail "the probe found faults"
# End on the lesson menu, pressed by the probe, ended the program.
wine_wait_exit || x11_fail "the program is still running after End"
[ "$wine_status" = 0 ] || x11_fail "the program's exit status is $wine_status"
echo "PASS: every window reads in order to a screen reader"
