# shellcheck shell=bash
# The scenarios' driver for the Windows program under Wine, on the display
# and in the prefix of tests/win32/wine_fixture.sh, whose recorder is the
# open command of HTML files; and the Windows program's own scenario: each
# lesson opened by a click, a double-click and Return on every example
# object.
#   run.sh wine OUT QUILLORA.EXE QUILLORA_DESCRIBE.EXE [quillora-shots]
# shellcheck source=tests/support/wine_session.sh
source "$here/../support/wine_session.sh"
# shellcheck source=tests/scenarios/x11_driver.sh
source "$here/x11_driver.sh"

d_name="Wine"
# shellcheck disable=SC2034
xd_front_inactive=1

d_setup() {
    wd_exe=$1
    wd_describe=$2
    x11_work=$(mktemp -d "${TMPDIR:-/tmp}/quillora-wine-e2e.XXXXXX")
    trap x11_cleanup EXIT
    wine "$wd_describe" >"$x11_work/describe.txt" 2>/dev/null
    px_read_layout "$x11_work/describe.txt"
    px_make_reference "${3:-}"
    # Keys open the windows of the shared scenarios.
    px_keyboard=1
    # The recorder notes each request here.
    wd_record="$x11_work/record"
    mkdir -p "$wd_record"
    QUILLORA_RECORD=$(winepath -w "$wd_record" 2>/dev/null)
    export QUILLORA_RECORD
    # F10 selects the menu bar, Down opens its first menu, the second Down
    # reaches About.
    d_about_keys=(F10 Down Down Return)
    d_scenarios=(held_return close_box example_objects)
}

# Each run counts its requests from the first.
d_start() {
    rm -f "$wd_record"/*
    wine_start_program "$wd_exe"
}

d_expect_exit() {
    if ! wine_wait_exit; then
        import -window root "$out/still-running.png"
        x11_fail "$1: the program is still running (see $out/still-running.png)"
    fi
    [ "$wine_status" = 0 ] || x11_fail "$1: exit status $wine_status"
}

wd_requests() {
    [ -f "$wd_record/requests.txt" ] && wc -l <"$wd_record/requests.txt" || echo 0
}
wd_requests_reach() { [ "$(wd_requests)" -ge "$1" ]; }

# A request that did not come: what the screen showed (a notice at the
# object, a window in front), whether a recorder was still running, and
# whether the request came late after all, so that a slow start tells
# itself apart from a lost request. The test fails either way.
wd_no_request() {
    local n=$1 lesson=$2 count running late="never, in a further 30 s"
    count=$(wd_requests)
    import -window root "$out/no-request-$n.png"
    running=$(pgrep -fa 'open_recorder\.exe ' | tr '\n' ';' || true)
    x11_until 300 wd_requests_reach "$n" && late="late, within a further 30 s"
    x11_fail "$lesson: no open request $n in 10 s ($count so far); it came $late;" \
        "recorders running then: ${running:-none}; the screen then: $out/no-request-$n.png"
}

# Waits for the open request number $1 (counted from 1): it names the
# lesson's page in the temporary folder, and the file handed over held the
# page byte for byte.
d_request() {
    local n=$1 lesson=$2 file=homepage.html path
    x11_until 100 wd_requests_reach "$n" || wd_no_request "$n" "$lesson"
    path=$(sed -n "${n}p" "$wd_record/requests.txt" | tr -d '\r')
    [ "$lesson" = starting ] && file=homepage1.html
    [[ "$path" == *"\\Temp\\$file" ]] || x11_fail "$lesson: opened '$path', not the temporary $file"
    wine "$wd_describe" page "$lesson" "$(winepath -w "$x11_work/expected.html" 2>/dev/null)"
    cmp -s "$wd_record/$((n - 1)).page" "$x11_work/expected.html" ||
        x11_fail "$lesson: the opened file is not the page byte for byte"
}

# Windows hands the started program no token.
d_check_token() { :; }

scenario_example_objects() {
    echo "scenario: each lesson opened by a click, as Qt draws it; double-click and Return on each example object"
    start
    d_keys Return
    d_wait_gone "$form1"
    local lesson id n=0 wx wy x y w h
    form2=$(d_window "$title_main")
    for lesson in starting continuing Links text optimize; do
        d_activate "$form2" Form2
        xd_click_control Form2 "Command$(($(x11_lesson_index "$lesson") + 1))"
        id=$(d_window "${x11_lesson_title[$lesson]}")
        d_wait_focused "$id" "$lesson"
        # Opened by the mouse, the example object shows no focus ring.
        px_keyboard="" xd_placed "$lesson" "$id"
        read -r wx wy _ <<<"${px_window[$lesson]}"
        read -r x y w h <<<"${px_control[$lesson.OLE1]}"
        xdotool mousemove --sync $((wx + x + w / 2)) $((wy + y + h / 2))
        xdotool click --repeat 2 --delay 80 1
        n=$((n + 1))
        d_request "$n" "$lesson"
        # The object has the focus: Return opens the page again.
        d_wait_focused "$id" "$lesson"
        d_keys Return
        n=$((n + 1))
        d_request "$n" "$lesson"
        # The page opener may have taken the activation for a moment.
        d_wait_focused "$id" "$lesson"
        d_keys alt+F4
        d_wait_gone "$id"
    done
    d_activate "$form2" Form2
    xd_click_control Form2 Command11
    d_expect_exit "End after the example objects"
    # One request per double-click and per Return, no more.
    [ "$(wd_requests)" = "$n" ] || x11_fail "$(wd_requests) open requests, expected $n"
}
