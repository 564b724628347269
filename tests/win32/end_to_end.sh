#!/bin/bash
# The Windows program end to end under Wine, on the display and in the prefix
# of tests/win32/wine_fixture.sh, driven by real X input like a user:
# client rectangles, Tab order, Return, a held Return, the menu by keyboard,
# End, Alt+F4 and the close box, every lesson in front, the example objects
# opening their pages through the desktop's open command, and the pixels of
# every window against the Qt layer's screenshots.
#   end_to_end.sh <quillora.exe> <quillora_describe.exe> <state> <output folder> [quillora-shots]
# Every scenario starts the program afresh, so none depends on another.
set -euo pipefail
exe=$1
describe=$2
state=$3
out=$4
shots_tool=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/support/wine_session.sh
source "$here/../support/wine_session.sh"
x11_work=$(mktemp -d "${TMPDIR:-/tmp}/quillora-wine-e2e.XXXXXX")
trap x11_cleanup EXIT
mkdir -p "$out"
rm -f "$out"/*.png

title_main="Quillora. By Brennik"

# What the descriptions say, in pixels at 96 dpi.
wine "$describe" >"$x11_work/describe.txt" 2>/dev/null
declare -A win ctl lbl
masks_of=()
while read -r what a b c d e f g; do
    case "$what" in
    window) win[$a]="$b $c $d $e $f" ;;
    control) ctl[$a.$b]="$c $d $e $f" ;;
    label) lbl[$a.$b]="$c $d $e $f" ;;
    ocr) masks_of+=("$a $b $c $d $e") ;;
    esac
done < <(tr -d '\r' <"$x11_work/describe.txt")
[ -n "${win[Form1]:-}" ] || x11_fail "quillora_describe printed nothing"

# The reference pictures: the Qt layer's screenshots, made now where a
# native build is at hand, else the ones kept in the repository.
reference="$here/../../docs/screenshots"
if [ -n "$shots_tool" ] && [ -x "$shots_tool" ]; then
    reference="$x11_work/qt-shots"
    QT_QPA_PLATFORM=offscreen "$shots_tool" "$reference" >/dev/null
fi

# The recorder, as the open command of HTML files, notes each request here.
record="$x11_work/record"
mkdir -p "$record"
QUILLORA_RECORD=$(winepath -w "$record" 2>/dev/null)
export QUILLORA_RECORD

start() {
    wine_start_program "$exe"
    form1=$(x11_window "$title_main")
    # Keys typed before the window has the focus would go nowhere.
    wait_active "$form1" Form1
}

# Ends the scenario: the program must be over, with exit status 0.
expect_exit() {
    if ! wine_wait_exit; then
        import -window root "$out/still-running.png"
        x11_fail "$1: the program is still running (see $out/still-running.png)"
    fi
    [ "$wine_status" = 0 ] || x11_fail "$1: exit status $wine_status"
}

# Waits until the window is the active one.
wait_active() { x11_wait_active "$@"; }

# Waits until the window is the topmost of the managed windows.
wait_front() {
    local hex top
    hex=$(printf '0x%x' "$1")
    for _ in $(seq 50); do
        top=$(xprop -root _NET_CLIENT_LIST_STACKING | awk '{ print $NF }')
        [ "$top" = "$hex" ] && return 0
        sleep 0.1
    done
    x11_fail "$2 is not in front"
}

count_visible() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l
}

# The X window of a Wine window holds the menu bar and the client area;
# the client area must lie exactly at its described place and size.
check_client_rect() {
    local name=$1 id=$2 x y w h menu
    read -r wx wy ww wh hasmenu <<<"${win[$name]}"
    for _ in $(seq 50); do
        read -r x y w h <<<"$(x11_geometry "$id")"
        menu=$((h - wh))
        [ "$x" = "$wx" ] && [ "$w" = "$ww" ] && [ $((y + menu)) = "$wy" ] && break
        sleep 0.1
    done
    [ "$x" = "$wx" ] && [ "$w" = "$ww" ] && [ $((y + menu)) = "$wy" ] ||
        x11_fail "$name: client area at ($x, $((y + menu))) ${w} wide, expected ($wx, $wy) $ww"
    if [ "$hasmenu" = 1 ]; then
        [ "$menu" -ge 15 ] && [ "$menu" -le 40 ] || x11_fail "$name: no menu bar ($menu)"
    else
        [ "$menu" = 0 ] || x11_fail "$name: client area $h high, expected $wh"
    fi
}

# Blackens the boxes that are not compared: push buttons and example
# objects are the desktop's or drawn with a focus cue, the OCR titles use
# whichever OCR face each desktop has.
mask_args() {
    local name=$1 key m
    for key in "${!ctl[@]}"; do
        [ "${key%%.*}" = "$name" ] || continue
        [[ "$key" == *.OLE1 ]] && continue
        read -r x y w h <<<"${ctl[$key]}"
        printf -- '-draw\nrectangle %d,%d %d,%d\n' "$x" "$y" $((x + w - 1)) $((y + h - 1))
    done
    for m in "${masks_of[@]}"; do
        read -r n x y w h <<<"$m"
        [ "$n" = "$name" ] || continue
        printf -- '-draw\nrectangle %d,%d %d,%d\n' "$x" "$y" $((x + w - 1)) $((y + h - 1))
    done
}

# Compares the client area on the screen with the Qt screenshot, outside
# the masked boxes; polls until the window is painted. Prints the count of
# differing pixels, which must be 0.
compare_window() {
    local name=$1 id=$2 x y w h ref="$reference/$1.png" shot="$out/$1.png" diff=-1
    read -r wx wy ww wh _ <<<"${win[$name]}"
    [ -f "$ref" ] || x11_fail "no reference screenshot $ref"
    local rh
    rh=$(identify -format '%h' "$ref")
    mapfile -t masks < <(mask_args "$name")
    convert "$ref" -crop "${ww}x${wh}+0+$((rh - wh))" +repage -fill black "${masks[@]}" \
        "$x11_work/ref.png"
    for _ in $(seq 50); do
        import -window root -crop "${ww}x${wh}+${wx}+${wy}" +repage "$shot"
        convert "$shot" -fill black "${masks[@]}" "$x11_work/got.png"
        diff=$(compare -metric AE "$x11_work/got.png" "$x11_work/ref.png" null: 2>&1 || true)
        [ "$diff" = 0 ] && break
        sleep 0.1
    done
    if [ "$diff" != 0 ]; then
        compare "$x11_work/got.png" "$x11_work/ref.png" "$out/$name-diff.png" 2>/dev/null || true
        x11_fail "$name: $diff pixels differ from the Qt screenshot (see $out)"
    fi
    echo "pixels: $name equals the Qt screenshot outside the masked boxes"
}

# A click on the close button of a window's frame, which openbox puts at the
# right end of the title bar. It goes to that window whichever is active.
click_close_box() {
    local frame fx fy fw
    frame=$(xwininfo -id "$1" -tree | awk '/Parent window id:/ { print $4 }')
    read -r fx fy fw _ <<<"$(x11_geometry "$frame")"
    x11_click $((fx + fw - 11)) $((fy + 9))
}

# A lesson button of the lesson menu, clicked with the mouse.
click_control() {
    local window=$1 control=$2
    read -r wx wy _ <<<"${win[$window]}"
    read -r x y w h <<<"${ctl[$window.$control]}"
    x11_click $((wx + x + w / 2)) $((wy + y + h / 2))
}

lesson_button() { echo "Command$(($(x11_lesson_index "$1") + 1))"; }

requests() {
    [ -f "$record/requests.txt" ] && wc -l <"$record/requests.txt" || echo 0
}

# Waits for the open request number $1 (counted from 1) and checks that it
# names the lesson's page in the temporary folder and that the file handed
# over held the page byte for byte.
check_request() {
    local n=$1 lesson=$2 file path
    for _ in $(seq 100); do
        [ "$(requests)" -ge "$n" ] && break
        sleep 0.1
    done
    [ "$(requests)" -ge "$n" ] || x11_fail "$lesson: no open request"
    path=$(sed -n "${n}p" "$record/requests.txt" | tr -d '\r')
    file=homepage.html
    [ "$lesson" = starting ] && file=homepage1.html
    [[ "$path" == *"\\Temp\\$file" ]] || x11_fail "$lesson: opened '$path', not the temporary $file"
    wine "$describe" page "$lesson" "$(winepath -w "$x11_work/expected.html" 2>/dev/null)"
    cmp -s "$record/$((n - 1)).page" "$x11_work/expected.html" ||
        x11_fail "$lesson: the opened file is not the page byte for byte"
}

scenario_windows() {
    echo "scenario: every window at its place, in front, and as Qt draws it"
    start
    check_client_rect Form1 "$form1"
    compare_window Form1 "$form1"
    # Return on the focused Start Program.
    xdotool key Return
    x11_wait_gone "$form1"
    local form2
    form2=$(x11_window "$title_main")
    check_client_rect Form2 "$form2"
    compare_window Form2 "$form2"
    local lesson id
    declare -A ids
    for lesson in "${x11_lessons[@]}"; do
        # The lesson windows open over the menu; it comes to the front first.
        xdotool windowactivate --sync "$form2"
        click_control Form2 "$(lesson_button "$lesson")"
        id=$(x11_window "${x11_lesson_title[$lesson]}")
        ids[$lesson]=$id
        wait_active "$id" "$lesson"
        check_client_rect "$lesson" "$id"
        compare_window "$lesson" "$id"
    done
    # A lesson that is open comes to the front again, still only once. (The
    # click makes the window manager give the focus back to the menu under
    # Wine 8, which asks no window manager for activation; the lesson lies
    # in front all the same.)
    xdotool windowactivate --sync "$form2"
    click_control Form2 Command1
    wait_front "${ids[introduction]}" introduction
    [ "$(count_visible Introduction)" = 1 ] || x11_fail "a second introduction window"
    # The close boxes close the lessons; End closes the menu; the program
    # ends with the last window.
    for lesson in "${x11_lessons[@]}"; do
        xdotool windowactivate --sync "${ids[$lesson]}"
        click_close_box "${ids[$lesson]}"
        x11_wait_gone "${ids[$lesson]}"
    done
    xdotool windowactivate --sync "$form2"
    click_control Form2 Command11
    expect_exit "End after the lessons"
}

scenario_tab_order() {
    echo "scenario: Tab and Shift+Tab follow the focus order and wrap"
    start
    xdotool key Return
    x11_wait_gone "$form1"
    local form2 id
    form2=$(x11_window "$title_main")
    wait_active "$form2" Form2
    # Command1 has the focus; five Tabs reach Command6, the sixth lesson.
    xdotool key Tab Tab Tab Tab Tab space
    id=$(x11_window Optimize)
    # Alt+F4 closes the active window: the lesson must have become it, or
    # the key would close the menu instead.
    wait_active "$id" Optimize
    xdotool key alt+F4
    x11_wait_gone "$id"
    # The lesson menu gets its focus back on Command6; seven Tabs go past
    # the five inactive buttons and End around to Command1.
    wait_active "$form2" Form2
    xdotool key Tab Tab Tab Tab Tab Tab Tab space
    id=$(x11_window Introduction)
    wait_active "$id" Introduction
    xdotool key alt+F4
    x11_wait_gone "$id"
    wait_active "$form2" Form2
    # Backwards from Command1: Command12, then End.
    xdotool key shift+Tab shift+Tab space
    expect_exit "End reached by Shift+Tab"
}

scenario_held_return() {
    echo "scenario: holding Return opens the lesson menu only"
    start
    # The X server repeats a held key after its delay; the repeats reach
    # the program as key-downs with bit 30 set, first on the welcome
    # window, then on the lesson menu that replaced it.
    xdotool keydown Return
    x11_wait_gone "$form1"
    local form2
    form2=$(x11_window "$title_main")
    wait_active "$form2" Form2
    # The key stays down for a second more: the length of the hold itself,
    # well past the server's repeat delay.
    sleep 1
    xdotool keyup Return
    # Had a repeat pressed Command1, the introduction would keep the
    # program running after End.
    xdotool key shift+Tab shift+Tab space
    expect_exit "End after a held Return"
    [ "$(count_visible Introduction)" = 0 ] || x11_fail "a held Return opened a lesson"
}

scenario_menu_about() {
    echo "scenario: About through the menu by keyboard, then Alt+F4"
    start
    read -r wx wy _ <<<"${win[Form1]}"
    local before="$x11_work/about-before.png" after="$x11_work/about-after.png" changed=""
    local gx gy gw gh
    # The greeting's label, active.
    read -r gx gy gw gh <<<"${lbl[Form1.active]}"
    import -window root -crop "${gw}x${gh}+$((wx + gx))+$((wy + gy))" +repage "$before"
    xdotool key F10 Down Down Return
    for _ in $(seq 50); do
        import -window root -crop "${gw}x${gh}+$((wx + gx))+$((wy + gy))" +repage "$after"
        [ "$(compare -metric AE "$before" "$after" null: 2>&1 || true)" != 0 ] && changed=1 && break
        sleep 0.1
    done
    [ -n "$changed" ] || x11_fail "About did not replace the greeting"
    [ "$(count_visible "$title_main")" = 1 ] || x11_fail "About changed the windows"
    wait_active "$form1" Form1
    xdotool key alt+F4
    expect_exit "Alt+F4 on the welcome window"
}

scenario_end() {
    echo "scenario: End on the welcome window"
    start
    xdotool key Tab Return
    expect_exit "End"
}

scenario_close_box() {
    echo "scenario: the close box of the welcome window"
    start
    click_close_box "$form1"
    expect_exit "the close box"
}

scenario_example_objects() {
    echo "scenario: double-click and Return on each example object"
    start
    xdotool key Return
    x11_wait_gone "$form1"
    local form2 lesson id n=0
    form2=$(x11_window "$title_main")
    for lesson in starting continuing Links text optimize; do
        xdotool windowactivate --sync "$form2"
        click_control Form2 "$(lesson_button "$lesson")"
        id=$(x11_window "${x11_lesson_title[$lesson]}")
        wait_active "$id" "$lesson"
        read -r wx wy _ <<<"${win[$lesson]}"
        read -r x y w h <<<"${ctl[$lesson.OLE1]}"
        xdotool mousemove --sync $((wx + x + w / 2)) $((wy + y + h / 2))
        xdotool click --repeat 2 --delay 80 1
        n=$((n + 1))
        check_request "$n" "$lesson"
        # The object has the focus: Return opens the page again.
        wait_active "$id" "$lesson"
        xdotool key Return
        n=$((n + 1))
        check_request "$n" "$lesson"
        # The page opener may have taken the activation for a moment.
        wait_active "$id" "$lesson"
        xdotool key alt+F4
        x11_wait_gone "$id"
    done
    xdotool windowactivate --sync "$form2"
    click_control Form2 Command11
    expect_exit "End after the example objects"
    # One request per double-click and per Return, no more.
    [ "$(requests)" = "$n" ] || x11_fail "$(requests) open requests, expected $n"
}

scenario_windows
scenario_tab_order
scenario_held_return
scenario_menu_about
scenario_end
scenario_close_box
scenario_example_objects
echo "PASS: the Windows program end to end under Wine; screenshots in $out"
