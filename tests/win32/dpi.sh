#!/bin/bash
# The Windows program's windows at 120 and 144 dpi: a Wine prefix of its own
# (the shared one stays at 96 for the other tests) is set to each resolution
# in turn, and the in-process test compares what Windows made with the core's
# boxes at that resolution. Both run on the display of
# tests/win32/wine_fixture.sh, where the windows fit; then 144 dpi again on
# a 1920 x 1080 screen of its own whose work area leaves a taskbar-sized band
# free at the bottom, where the lesson windows must move up to fit; and on a
# 1024 x 768 screen, where they are cut to its height and scroll.
#   dpi.sh <win32_dpi_tests.exe> <prefix folder>
set -euo pipefail
tests=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/support/wine_session.sh
source "$here/../support/wine_session.sh"
wine_private_session "$2" dpi ""

failed=()
# Each run of the test is bounded, and the bound is generous: on a machine
# that other builds keep busy a Wine start can take many times its usual
# second, and the run ends as soon as Wine does. Wine's error messages go
# to a file of the run's own; on a failure the test says how Wine ended, how
# long it ran and what it wrote last. $1 names the run; the arguments after
# it are the run's environment.
bound=90
runs=0
run_tests() {
    local name=$1 status=0 start seconds err
    shift
    runs=$((runs + 1))
    err="$x11_work/wine-$runs.err"
    echo "== $name"
    start=$(date +%s%N)
    env "$@" WINEDEBUG=-all,err+all timeout --kill-after=10 "$bound" wine "$tests" --gtest_brief=1 \
        2>"$err" || status=$?
    seconds=$(awk -v ns=$(($(date +%s%N) - start)) 'BEGIN { printf "%.1f", ns / 1e9 }')
    [ "$status" -ne 0 ] || return 0
    failed+=("$name")
    {
        case $status in
        124) echo "FAIL at $name: Wine still ran after the bound of $bound s, and was ended" ;;
        137) echo "FAIL at $name: Wine did not end within 10 s of the bound of $bound s, and was killed" ;;
        *) echo "FAIL at $name: Wine ended with exit status $status after $seconds s" ;;
        esac
        echo "  waited for: $(basename "$tests") to run to its end in the prefix at this resolution"
        echo "  the end of what Wine wrote to stderr ($(wc -l <"$err") lines):"
        tail -n 20 "$err" | sed 's/^/    /'
    } >&2
}
set_dpi() {
    local dpi=$1
    # Wine reads the resolution from the user's desktop settings.
    cat >"$x11_work/dpi.reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"LogPixels"=dword:$(printf %08x "$dpi")
REG
    wine_import "$x11_work/dpi.reg"
}
for dpi in 120 144; do
    set_dpi "$dpi"
    run_tests "$dpi dpi" QUILLORA_PREFIX_DPI="$dpi"
done

# A taskbar of 40 pixels at 96 dpi is 60 at 144. The prefix's server, and
# the desktop process it started on the other display, end first.
band=60
cat >"$x11_work/openbox.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>0</top><bottom>$band</bottom><left>0</left><right>0</right></margins>
</openbox_config>
XML
wine_stop_server
x11_start 1920x1080x24 "$x11_work/openbox.xml"
xprop -root _NET_WORKAREA | grep -q "= 0, 0, 1920, $((1080 - band))" ||
    x11_fail "openbox keeps no band free: $(xprop -root _NET_WORKAREA)"
run_tests "144 dpi on 1920 x 1080 with a taskbar of $band pixels" QUILLORA_PREFIX_DPI=144 \
    QUILLORA_TASKBAR_BAND=$band

# A screen too small for the lesson windows at 144 dpi: they are cut to its
# height and scroll.
wine_stop_server
x11_start 1024x768x24
run_tests "144 dpi on 1024 x 768" QUILLORA_PREFIX_DPI=144
[ ${#failed[@]} -eq 0 ] || x11_fail "the windows at $(printf '%s; ' "${failed[@]}")see above"
