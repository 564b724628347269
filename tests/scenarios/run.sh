#!/bin/bash
# The end-to-end scenarios, written once and run on each desktop through a
# driver: the Windows program under Wine, and the Qt program on X11 with
# openbox, on sway, on GNOME Shell and on KWin. Real keys and the desktop's
# own commands drive the program as a user would: start, Return and Tab, the
# menu and About, every lesson opened, the lesson menu brought above the
# open lessons again, an open lesson brought to the front again, the example
# page handed to a recorded handler, the close command, End.
#   run.sh DRIVER OUT PROGRAM DESCRIBE [driver's own arguments]
# DRIVER is a file driver_DRIVER.sh beside this one; OUT a folder for the
# screenshots. Every scenario starts the program afresh, so none depends on
# another.
set -euo pipefail
driver=$1
out=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/support/x11_session.sh
source "$here/../support/x11_session.sh"
# shellcheck source=tests/scenarios/client_pixels.sh
source "$here/client_pixels.sh"
# shellcheck source=/dev/null
source "$here/driver_$driver.sh"
mkdir -p "$out"
rm -f "$out"/*.png
# The driver starts its desktop and sets what differs between desktops:
# d_about_keys, the keys that choose About in the menu bar, and
# d_scenarios, its own scenarios after the shared ones.
d_setup "$@"

title_main="Quillora. By Brennik"
# The lesson menu's buttons in Tab order: the six lesson buttons first,
# then four without a lesson, End, and the last one without a lesson.
form2_buttons=12
form2_end=10

start() {
    d_start
    form1=$(d_window "$title_main")
    d_wait_focused "$form1" Form1
    form2_at=0
}

# From the welcome window to the lesson menu with Return on Start Program.
to_lesson_menu() {
    d_keys Return
    d_wait_gone "$form1"
    form2=$(d_window "$title_main" "$form1")
    d_wait_focused "$form2" Form2
}

# Presses the lesson menu's button at Tab position $1 (counted from 0): the
# menu comes to the front first, as a click on it brings it, and Tab moves
# from the button it had last.
press_form2() {
    local want=$1 tabs keys=()
    d_activate "$form2" Form2
    tabs=$(((want - form2_at + form2_buttons) % form2_buttons))
    for _ in $(seq "$tabs"); do keys+=(Tab); done
    d_keys "${keys[@]}" space
    form2_at=$want
}

scenario_windows() {
    echo "scenario: every lesson opened in front, the lesson menu above them again, closed; End"
    start
    local app
    app=$(d_app_id "$form1")
    [ -z "$app" ] || [ "$app" = org.example.Quillora ] || x11_fail "the app id is '$app'"
    d_placed Form1 "$form1"
    to_lesson_menu
    d_placed Form2 "$form2"
    local lesson id
    declare -A ids
    for lesson in "${x11_lessons[@]}"; do
        # With the first lesson open, a click with the pointer on a part of
        # the lesson menu that the lesson leaves uncovered, on no control,
        # brings the menu above it: later lessons cover more of it.
        [ "$lesson" != starting ] || d_click_window "$form2" Form2
        # press_form2 brings the lesson menu above the lessons opened so far.
        press_form2 "$(x11_lesson_index "$lesson")"
        id=$(d_window "${x11_lesson_title[$lesson]}")
        ids[$lesson]=$id
        d_wait_front "$id" "$lesson"
        d_placed "$lesson" "$id" "$form2"
    done
    # For looking at: the newest lesson in front.
    d_screenshot "$out/lessons.png"
    # The first lesson is open behind the others: its button brings it to
    # the front, and there is still one of it.
    press_form2 0
    d_wait_front "${ids[introduction]}" introduction
    [ "$(d_count Introduction)" = 1 ] || x11_fail "a second introduction window"
    d_activate "$form2" Form2
    d_screenshot "$out/menu-in-front.png"
    for lesson in "${x11_lessons[@]}"; do
        d_close "${ids[$lesson]}"
        d_wait_gone "${ids[$lesson]}"
    done
    press_form2 "$form2_end"
    d_expect_exit "End after the lessons"
}

scenario_tab_order() {
    echo "scenario: Tab and Shift+Tab follow the focus order and wrap"
    start
    to_lesson_menu
    local id
    # Command1 has the focus; five Tabs reach the sixth lesson.
    d_keys Tab Tab Tab Tab Tab space
    id=$(d_window Optimize)
    d_wait_focused "$id" Optimize
    d_close "$id"
    d_wait_gone "$id"
    # Seven Tabs go past the buttons without a lesson and End around to the
    # first lesson.
    d_activate "$form2" Form2
    d_keys Tab Tab Tab Tab Tab Tab Tab space
    id=$(d_window Introduction)
    d_wait_focused "$id" Introduction
    d_close "$id"
    d_wait_gone "$id"
    # Backwards from the first lesson: the last button, then End.
    d_activate "$form2" Form2
    d_keys shift+Tab shift+Tab space
    d_expect_exit "End reached by Shift+Tab"
}

scenario_menu_about() {
    echo "scenario: About through the menu by keyboard, then the close command"
    start
    local before="$x11_work/about-before.png" after="$x11_work/about-after.png" changed=""
    d_window_shot "$form1" "$before"
    # shellcheck disable=SC2154
    d_keys "${d_about_keys[@]}"
    for _ in $(seq 100); do
        d_window_shot "$form1" "$after"
        [ "$(compare -metric AE "$before" "$after" null: 2>&1 || true)" != 0 ] && changed=1 && break
        sleep 0.1
    done
    [ -n "$changed" ] || x11_fail "About did not replace the greeting"
    [ "$(d_count "$title_main")" = 1 ] || x11_fail "About changed the windows"
    d_wait_focused "$form1" Form1
    d_close "$form1"
    d_expect_exit "the close command of the welcome window"
}

scenario_end() {
    echo "scenario: End on the welcome window"
    start
    d_keys Tab Return
    d_expect_exit "End"
}

scenario_example_page() {
    echo "scenario: Return on the example object hands the page to the handler; End on the menu keeps the lesson"
    start
    to_lesson_menu
    press_form2 "$(x11_lesson_index continuing)"
    local id
    id=$(d_window Continuing)
    d_wait_focused "$id" continuing
    # The example object has the focus in its lesson.
    d_keys Return
    d_request 1 continuing
    d_check_token 1
    # End on the lesson menu takes only the menu: the lesson stays, and the
    # program ends with it.
    press_form2 "$form2_end"
    d_wait_gone "$form2"
    # The lesson still works: Return opens the page a second time.
    d_activate "$id" continuing
    d_keys Return
    d_request 2 continuing
    d_close "$id"
    d_expect_exit "closing the last lesson"
}

# Where the driver can hold a key down (d_key_down KEY, d_key_up KEY, and
# d_held_into ID NAME, which waits until the held key has gone on into the
# window), it lists held_return among its scenarios.
scenario_held_return() {
    echo "scenario: holding Return opens the lesson menu only"
    start
    d_key_down Return
    d_wait_gone "$form1"
    form2=$(d_window "$title_main" "$form1")
    d_wait_focused "$form2" Form2
    d_held_into "$form2" "the lesson menu"
    d_key_up Return
    # For looking at: the lesson menu alone, its first button focused.
    d_screenshot "$out/held-return.png"
    # Had the held key pressed Command1, the introduction would keep the
    # program running after End.
    d_keys shift+Tab shift+Tab space
    [ "$(d_count Introduction)" = 0 ] || x11_fail "a held Return opened a lesson"
    d_expect_exit "End after a held Return"
    [ "$(d_count Introduction)" = 0 ] || x11_fail "a held Return opened a lesson"
}

scenarios=(windows tab_order menu_about end example_page "${d_scenarios[@]}")
# QUILLORA_SCENARIOS names some of them, for a run by hand.
[ -z "${QUILLORA_SCENARIOS:-}" ] || read -ra scenarios <<<"$QUILLORA_SCENARIOS"
for scenario in "${scenarios[@]}"; do
    "scenario_$scenario"
done
echo "PASS: the scenarios on $d_name; screenshots in $out"
