# shellcheck shell=bash
# What the drivers of the Qt program share (driver_x11.sh, and the Wayland
# drivers through wayland_driver.sh): the program writes its pages into a
# temporary folder of the run's own and hands them to the recorder of
# x11_install_recorder, which notes each request in $wd_opened. The driver
# gives d_uid, the user id the program runs as: the program's folder in
# there is named after it.

# The recorder and the temporary folder, in the work folder.
rp_install() {
    wd_opened="$x11_work/opened"
    x11_install_recorder "$wd_opened"
    mkdir -m 0700 "$x11_work/tmp"
}

# Each run counts its requests from the first.
rp_reset() { rm -f "$wd_opened" "$wd_opened.tokens"; }

rp_requests_reach() { [ -s "$wd_opened" ] && [ "$(wc -l <"$wd_opened")" -ge "$1" ]; }

# Waits for the page request number $1 (counted from 1): the handler got
# the lesson's page in the program's temporary folder, byte for byte, and
# there was no other request.
d_request() {
    local n=$1 lesson=$2 page
    x11_until 100 rp_requests_reach "$n" || x11_fail "$lesson: no page request $n"
    page="$x11_work/tmp/quillora-$(d_uid)/homepage.html"
    [ "$lesson" = starting ] && page="${page%.html}1.html"
    [ "$(wc -l <"$wd_opened")" = "$n" ] || x11_fail "$lesson: $(wc -l <"$wd_opened") requests, not $n"
    [ "$(sed -n "${n}p" "$wd_opened")" = "$page" ] ||
        x11_fail "$lesson: the handler got '$(sed -n "${n}p" "$wd_opened")', not '$page'"
    cmp "$page" <("$wd_describe" page "$lesson") || x11_fail "$lesson: the written file is not the page"
}
