# shellcheck shell=bash
# The scenarios' driver for the Qt program on X11: a private Xvfb display
# with openbox (tests/support/x11_session.sh), where every window keeps its
# described place; the recorder of x11_session.sh handles the pages.
#   run.sh x11 OUT PROGRAM DESCRIBE [quillora-shots]
# shellcheck source=tests/scenarios/x11_driver.sh
source "$here/x11_driver.sh"

d_name="X11 with openbox"

d_setup() {
    wd_program=$1
    wd_describe=$2
    x11_prepare
    x11_start
    "$wd_describe" >"$x11_work/describe.txt"
    px_read_layout "$x11_work/describe.txt"
    px_make_reference "${3:-}"
    # Keys open the windows: the example object shows its focus ring.
    px_keyboard=1
    wd_opened="$x11_work/opened"
    x11_install_recorder "$wd_opened"
    mkdir -m 0700 "$x11_work/tmp"
    # F10 opens the menu on its first item, Start Program; Down reaches About.
    d_about_keys=(F10 Down Return)
    d_scenarios=(held_return close_box)
}

# Each run counts its requests from the first.
d_start() {
    rm -f "$wd_opened" "$wd_opened.tokens"
    x11_start_program "$wd_program" TMPDIR="$x11_work/tmp"
}

d_expect_exit() {
    x11_wait_exit || x11_fail "$1: the program still runs"
    [ "$x11_status" = 0 ] || x11_fail "$1: exit status $x11_status"
}

xd_requests_reach() { [ -s "$wd_opened" ] && [ "$(wc -l <"$wd_opened")" -ge "$1" ]; }

# Waits for the page request number $1 (counted from 1): the handler got
# the lesson's page in the program's temporary folder, byte for byte, and
# there was no other request.
d_request() {
    local n=$1 lesson=$2 page
    x11_until 100 xd_requests_reach "$n" || x11_fail "$lesson: no page request $n"
    page="$x11_work/tmp/quillora-$(id -u)/homepage.html"
    [ "$lesson" = starting ] && page="${page%.html}1.html"
    [ "$(wc -l <"$wd_opened")" = "$n" ] || x11_fail "$lesson: $(wc -l <"$wd_opened") requests, not $n"
    [ "$(sed -n "${n}p" "$wd_opened")" = "$page" ] ||
        x11_fail "$lesson: the handler got '$(sed -n "${n}p" "$wd_opened")', not '$page'"
    cmp "$page" <("$wd_describe" page "$lesson") || x11_fail "$lesson: the written file is not the page"
}

# The handler's start number $1 got a startup id for this run, with the X
# server time of the key, and no Wayland token.
d_check_token() {
    sed -n "$1p" "$wd_opened.tokens" |
        grep -Eq "^XDG_ACTIVATION_TOKEN= DESKTOP_STARTUP_ID=quillora-$x11_program_pid-.+_TIME[1-9][0-9]*\$" ||
        x11_fail "the handler's tokens: $(cat "$wd_opened.tokens")"
}
