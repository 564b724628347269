#!/bin/bash
# The program on a Wayland compositor, sway's headless backend with no
# XWayland, driven by real keys through the virtual-keyboard protocol: start
# and the app id, Return and Tab, the menu and About, every lesson opened
# over the lesson menu and closed, an open lesson brought to the front again,
# the example page handed to a recorded handler, and End. The protocol log
# (WAYLAND_DEBUG) tells which window each was given as parent.
#   scenarios.sh <quillora> <quillora_describe> <screenshot.png>
# Every scenario starts the program afresh, so none depends on another.
set -euo pipefail
program=$1
describe=$2
shot=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/support/x11_session.sh
source "$here/../support/x11_session.sh"
# shellcheck source=tests/support/wayland_session.sh
source "$here/../support/wayland_session.sh"
wl_prepare
opened="$x11_work/opened"
x11_install_recorder "$opened"
mkdir -m 0700 "$x11_work/tmp"
wl_start

# The lesson menu's buttons in Tab order: the six lesson buttons first,
# then four without a lesson, End, and the last one without a lesson.
form2_buttons=12
form2_end=10

start() {
    wl_start_program "$program" TMPDIR="$x11_work/tmp" WAYLAND_DEBUG=1
    form1=$(wl_window "$wl_title_main")
    wl_wait_focused "$form1" Form1
    form2_at=0
}

# From the welcome window to the lesson menu with Return on Start Program.
to_lesson_menu() {
    wl_keys -k Return
    wl_wait_gone "$form1"
    form2=$(wl_window "$wl_title_main" "$form1")
    wl_wait_focused "$form2" Form2
}

# Presses the lesson menu's button at Tab position $1 (counted from 0):
# the menu gets the focus back, Tab moves from the button it last had.
press_form2() {
    local want=$1 tabs keys=()
    wl_focus "$form2" Form2
    tabs=$(((want - form2_at + form2_buttons) % form2_buttons))
    for _ in $(seq "$tabs"); do keys+=(-k Tab); done
    wl_keys "${keys[@]}" -k space
    form2_at=$want
}

scenario_windows() {
    echo "scenario: every lesson over the lesson menu, brought to the front, closed; End"
    start
    [ "$(wl_view "$form1" .app_id)" = "\"$wl_app_id\"" ] ||
        x11_fail "the app id is $(wl_view "$form1" .app_id), not $wl_app_id"
    to_lesson_menu
    local lesson id rect menu
    declare -A ids
    menu=$(wl_view "$form2" .rect)
    for lesson in "${x11_lessons[@]}"; do
        press_form2 "$(x11_lesson_index "$lesson")"
        id=$(wl_window "${x11_lesson_title[$lesson]}")
        ids[$lesson]=$id
        wl_wait_focused "$id" "$lesson"
        # The compositor put the lesson over the lesson menu: floating, its
        # whole area inside the menu's.
        [ "$(wl_view "$id" .type)" = '"floating_con"' ] || x11_fail "$lesson is not floating over the menu"
        rect=$(wl_view "$id" .rect)
        jq -e -n --argjson l "$rect" --argjson m "$menu" \
            '$l.x >= $m.x and $l.y >= $m.y and $l.x + $l.width <= $m.x + $m.width
             and $l.y + $l.height <= $m.y + $m.height' >/dev/null ||
            x11_fail "$lesson at $rect lies outside the lesson menu at $menu"
    done
    # For looking at: the newest lesson in front once it has painted, which
    # may follow its focus by a frame or two.
    wl_screenshot "$shot"
    # The first lesson is open behind the others: its button brings it to
    # the front with the focus, and there is still one of it.
    press_form2 0
    wl_wait_focused "${ids[introduction]}" introduction
    [ "$(wl_views | jq -r 'select(.name == "Introduction") | .id' | wc -l)" = 1 ] ||
        x11_fail "a second introduction window"
    for lesson in "${x11_lessons[@]}"; do
        wl_close "${ids[$lesson]}"
        wl_wait_gone "${ids[$lesson]}"
    done
    press_form2 "$form2_end"
    wl_expect_exit "End after the lessons"
    # Each window was given the one it opened over as its parent: the
    # lesson menu the welcome window, each lesson the lesson menu (the
    # welcome window is gone by then, so the title is the menu's).
    local expected
    expected=$(printf '%s\t\n%s\t%s\n' "$wl_title_main" "$wl_title_main" "$wl_title_main"
        for lesson in "${x11_lessons[@]}"; do
            printf '%s\t%s\n' "${x11_lesson_title[$lesson]}" "$wl_title_main"
        done)
    [ "$(wl_parents)" = "$expected" ] ||
        x11_fail "the windows' parents were: $(wl_parents | tr '\t\n' '<;')"
}

scenario_tab_order() {
    echo "scenario: Tab and Shift+Tab follow the focus order and wrap"
    start
    to_lesson_menu
    local id
    # Command1 has the focus; five Tabs reach the sixth lesson.
    wl_keys -k Tab -k Tab -k Tab -k Tab -k Tab -k space
    id=$(wl_window Optimize)
    wl_close "$id"
    wl_wait_gone "$id"
    # Seven Tabs go past the buttons without a lesson and End around to the
    # first lesson.
    wl_focus "$form2" Form2
    wl_keys -k Tab -k Tab -k Tab -k Tab -k Tab -k Tab -k Tab -k space
    id=$(wl_window Introduction)
    wl_close "$id"
    wl_wait_gone "$id"
    # Backwards from the first lesson: the last button, then End.
    wl_focus "$form2" Form2
    wl_keys -M shift -k Tab -k Tab -m shift -k space
    wl_expect_exit "End reached by Shift+Tab"
}

scenario_menu_about() {
    echo "scenario: About through the menu by keyboard, then the close command"
    start
    local x y before="$x11_work/about-before.png" after="$x11_work/about-after.png" changed=""
    read -r x y < <(wl_view "$form1" '.rect | "\(.x) \(.y)"' | tr -d '"')
    # The greeting, active, at (56, 64) in the client area under the menu
    # bar, 457 x 65: the box below holds it whatever the bar's height.
    local box="$((x + 56)),$((y + 64)) 457x105"
    wl_as_user grim -g "$box" "$before"
    # F10 opens the menu on its first item, Start Program; Down reaches About.
    wl_keys -k F10 -k Down -k Return
    for _ in $(seq 100); do
        wl_as_user grim -g "$box" "$after"
        [ "$(compare -metric AE "$before" "$after" null: 2>&1 || true)" != 0 ] && changed=1 && break
        sleep 0.1
    done
    [ -n "$changed" ] || x11_fail "About did not replace the greeting"
    [ "$(wl_views | wc -l)" = 1 ] || x11_fail "About changed the windows: $(wl_views)"
    wl_close "$form1"
    wl_expect_exit "the close command of the welcome window"
}

scenario_end() {
    echo "scenario: End on the welcome window"
    start
    wl_keys -k Tab -k Return
    wl_expect_exit "End"
}

scenario_example_page() {
    echo "scenario: Return on the example object hands the page to the handler; End on the menu keeps the lesson"
    start
    to_lesson_menu
    press_form2 "$(x11_lesson_index continuing)"
    local id page
    id=$(wl_window Continuing)
    wl_wait_focused "$id" continuing
    [ ! -e "$opened" ] || x11_fail "something was opened before the key"
    # The example object has the focus in its lesson.
    wl_keys -k Return
    for _ in $(seq 100); do
        [ -s "$opened" ] && break
        sleep 0.1
    done
    page="$x11_work/tmp/quillora-$(wl_as_user id -u)/homepage.html"
    [ "$(cat "$opened" 2>/dev/null)" = "$page" ] ||
        x11_fail "the handler got '$(cat "$opened" 2>/dev/null)', not '$page'"
    cmp "$page" <("$describe" page continuing) || x11_fail "the written file is not the page"
    # The handler got an activation token that the compositor made for the
    # program, under both names.
    local token
    token=$(sed -n '1s/^XDG_ACTIVATION_TOKEN=\([^ ]*\) DESKTOP_STARTUP_ID=\1$/\1/p' "$opened.tokens")
    [ -n "$token" ] || x11_fail "the handler got no activation token: $(cat "$opened.tokens")"
    grep -qF "xdg_activation_token_v1@" "$x11_work/program.log" &&
        grep -qF ".done(\"$token\")" "$x11_work/program.log" ||
        x11_fail "the compositor never gave the program the token '$token'"
    # End on the lesson menu takes only the menu: the lesson it was the
    # parent of stays, and the program ends with it.
    press_form2 "$form2_end"
    wl_wait_gone "$form2"
    # The lesson still works: Return opens the page a second time.
    wl_focus "$id" continuing
    wl_keys -k Return
    for _ in $(seq 100); do
        [ "$(wc -l <"$opened")" -ge 2 ] && break
        sleep 0.1
    done
    [ "$(wc -l <"$opened")" = 2 ] || x11_fail "the lesson did not open its page after End on the menu"
    wl_close "$id"
    wl_expect_exit "closing the last lesson"
}

scenario_windows
scenario_tab_order
scenario_menu_about
scenario_end
scenario_example_page
echo "PASS: the program on sway, headless, with no XWayland; screenshot $shot"
