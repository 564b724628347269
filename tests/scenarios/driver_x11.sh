# shellcheck shell=bash
# The scenarios' driver for the Qt program on X11: a private Xvfb display
# with openbox (tests/support/x11_session.sh), where every window keeps its
# described place; the recorder of x11_session.sh handles the pages.
#   run.sh x11 OUT PROGRAM DESCRIBE [quillora-shots]
# shellcheck source=tests/scenarios/x11_driver.sh
source "$here/x11_driver.sh"
# shellcheck source=tests/scenarios/recorded_pages.sh
source "$here/recorded_pages.sh"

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
    rp_install
    # F10 opens the menu on its first item, Start Program; Down reaches About.
    d_about_keys=(F10 Down Return)
    d_scenarios=(held_return close_box)
}

# Each run counts its requests from the first.
d_start() {
    rp_reset
    x11_start_program "$wd_program" TMPDIR="$x11_work/tmp"
}

d_expect_exit() {
    x11_wait_exit || x11_fail "$1: the program still runs"
    [ "$x11_status" = 0 ] || x11_fail "$1: exit status $x11_status"
}

d_uid() { id -u; }

# The handler's start number $1 got a startup id for this run, with the X
# server time of the key, and no Wayland token.
d_check_token() {
    sed -n "$1p" "$wd_opened.tokens" |
        grep -Eq "^XDG_ACTIVATION_TOKEN= DESKTOP_STARTUP_ID=quillora-$x11_program_pid-.+_TIME[1-9][0-9]*\$" ||
        x11_fail "the handler's tokens: $(cat "$wd_opened.tokens")"
}
