#!/bin/bash
# The Windows installer under Wine, in a fresh prefix: msiexec installs it
# quietly for the user, with the program in %LOCALAPPDATA%\Programs\Quillora
# and a Start menu shortcut that carries the program's icon; the installed
# program starts, shows its welcome window and ends with End (status 0);
# msiexec /x removes the program, the shortcut, the icon and the registry key
# again. Then msiexec /i without /qn shows the installer's windows, and
# Return on each installs it.
#   msi_install.sh <quillora-*.msi> <quillora.exe it holds> <program.ico> <quillora_describe.exe>
set -euo pipefail
msi=$(realpath "$1")
exe=$(realpath "$2")
icon=$(realpath "$3")
describe=$(realpath "$4")
for tool in wine wineserver winepath Xvfb openbox xdotool msiinfo; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing"; exit 1; }
done
# shellcheck source=tests/support/wine_session.sh
source "$(dirname "$0")/../support/wine_session.sh"

x11_work=$(mktemp -d "${TMPDIR:-/tmp}/quillora-msi.XXXXXX")
wine_private_prefix "$x11_work/prefix"
x11_start
# The HTML open command is not used here.
wine_prepare 'C:\windows\system32\notepad.exe'
x11_read_layout wine "$describe"

# The installer's own tables: the shortcut names the stored icon.
msiinfo export "$msi" Shortcut | grep -q 'quillora\.ico' ||
    x11_fail "the installer's shortcut has no icon"

unix_of() { winepath -u "$(wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')" 2>/dev/null; }
local_data=$(unix_of LOCALAPPDATA)
roaming=$(unix_of APPDATA)
[ -d "$local_data" ] && [ -d "$roaming" ] || x11_fail "no user folders in the prefix"
installed="$local_data/Programs/Quillora"
shortcut="$roaming/Microsoft/Windows/Start Menu/Programs/Quillora.lnk"

timeout 180 wine msiexec /i "$(winepath -w "$msi" 2>/dev/null)" /qn >"$x11_work/install.log" 2>&1 ||
    x11_fail "msiexec /i failed: $(tail -5 "$x11_work/install.log")"
[ -f "$installed/quillora.exe" ] || x11_fail "no $installed/quillora.exe after the install"
cmp -s "$installed/quillora.exe" "$exe" || x11_fail "the installed quillora.exe is not the built one"
[ -f "$installed/LICENSE.txt" ] || x11_fail "the licence is not installed"
[ -f "$shortcut" ] || x11_fail "no Start menu shortcut"
# The shortcut starts the installed program and shows the icon that the
# installer stored, which is the program's own.
strings -el "$shortcut" >"$x11_work/shortcut.txt"
strings "$shortcut" >>"$x11_work/shortcut.txt"
grep -qi 'AppData\\Local\\Programs\\Quillora\\quillora.exe' "$x11_work/shortcut.txt" ||
    x11_fail "the shortcut does not start the installed program"
icon_path=$(grep -io -m1 '[A-Z]:\\.*\\quillora\.ico$' "$x11_work/shortcut.txt" || true)
[ -n "$icon_path" ] || x11_fail "the shortcut carries no icon"
icon_file=$(winepath -u "$icon_path" 2>/dev/null)
cmp -s "$icon_file" "$icon" || x11_fail "the shortcut's icon $icon_path is not the program's icon"
wine reg query 'HKCU\Software\Brennik\Quillora' >/dev/null 2>&1 ||
    x11_fail "the install left no key in the user's registry"

# The installed program, as the shortcut starts it.
wine_start_program "$(winepath -w "$installed/quillora.exe" 2>/dev/null)"
form1=$(x11_window "Quillora. By Brennik")
x11_wait_placed "$form1" Form1
# End is Command3.
x11_click_control "$form1" Form1 Command3
x11_wait_exit || x11_fail "the installed program still runs after End"
[ "$x11_status" -eq 0 ] || x11_fail "the installed program ended with status $x11_status"

timeout 180 wine msiexec /x "$(winepath -w "$msi" 2>/dev/null)" /qn >"$x11_work/remove.log" 2>&1 ||
    x11_fail "msiexec /x failed: $(tail -5 "$x11_work/remove.log")"
left=()
for path in "$installed" "$local_data/Programs" "$shortcut" "$icon_file"; do
    [ -e "$path" ] && left+=("$path")
done
wine reg query 'HKCU\Software\Brennik' >/dev/null 2>&1 && left+=('HKCU\Software\Brennik')
[ ${#left[@]} -eq 0 ] || x11_fail "left after the uninstall: ${left[*]}"

# msiexec /i as a double-click runs it: its window says what is installed,
# Return presses Install, the closing window says it is installed, Return
# presses Finish. Between the two, a progress window of the same title may
# come and go at any moment while the files are copied; it has no default
# button, so Return does nothing there. So each setup window gets Return
# once it has the keyboard, whichever it is, until msiexec has ended.
x11_start_command wine msiexec /i "$(winepath -w "$msi" 2>/dev/null)"
pressed=""
# Sets $setup to the setup window that has the keyboard and has not had its
# Return yet; one that shows without the keyboard is asked to take it.
setup_ready() {
    local id active
    active=$(xdotool getactivewindow 2>/dev/null || true)
    for id in $(xdotool search --onlyvisible --name '^Quillora Setup$' 2>/dev/null || true); do
        [[ " $pressed " == *" $id "* ]] && continue
        if [ "$id" = "$active" ] && [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$id" ]; then
            setup=$id
            return 0
        fi
        xdotool windowactivate "$id" 2>/dev/null || true
    done
    return 1
}
setup_ended_or_ready() { ! kill -0 "$x11_program_pid" 2>/dev/null || setup_ready; }
for _ in 1 2 3 4; do
    x11_until 300 setup_ended_or_ready ||
        x11_fail "no setup window takes the keyboard, and msiexec still runs"
    kill -0 "$x11_program_pid" 2>/dev/null || break
    xdotool key Return
    pressed="$pressed $setup"
done
wine_wait_exit || x11_fail "msiexec still runs after Finish"
[ "$wine_status" = 0 ] || x11_fail "msiexec /i with its windows ended with $wine_status"
[ -f "$installed/quillora.exe" ] || x11_fail "the install through its windows installed nothing"
timeout 180 wine msiexec /x "$(winepath -w "$msi" 2>/dev/null)" /qn >>"$x11_work/remove.log" 2>&1 ||
    x11_fail "msiexec /x after the install through its windows failed"
[ -e "$installed" ] && x11_fail "left after the second uninstall: $installed"
echo "PASS: installed per user with its shortcut and icon, ran and ended with 0, uninstalled cleanly; installed again through its windows"
