#!/bin/bash
# A copy of the program in a folder of its own, as in a Downloads folder
# where a page can drop files, with a DLL beside it under each name the
# program loads: its static imports, as objdump lists them, and every name
# it loads at run time, as the layer's sources spell them. Each planted DLL
# leaves a mark when it is loaded; Wine is told to prefer them to its own
# (native first, then its builtin), as Windows would load a file it found
# there. Then a screen reader reads and presses its way through every
# window (COM, the accessibility objects, the buttons) and opens each
# example page through the shell: all of it must work, no mark may appear,
# and no DLL the process loaded may be other than the system's.
#   planted_dlls.sh <objdump> <quillora.exe> <planted.dll> <accessibility_probe.exe>
#                   <open_recorder.exe> <platform/win32 folder> <prefix folder>
# Runs on the display of tests/win32/wine_fixture.sh.
set -euo pipefail
objdump=$1
exe=$2
planted=$3
probe=$4
recorder=$5
sources=$6
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/support/wine_session.sh
source "$here/../support/wine_session.sh"
wine_private_session "$7" planted "$recorder"
record="$x11_work/record"
mkdir -p "$record"
QUILLORA_RECORD=$(winepath -w "$record" 2>/dev/null)
export QUILLORA_RECORD

# The DLLs Windows maps from its KnownDLLs section, whatever lies beside a
# program: the program's static imports must be among them.
known=" advapi32 combase comdlg32 gdi32 gdiplus imm32 kernel32 msctf msvcrt ole32 oleaut32 "
known+=" rpcrt4 sechost setupapi shcore shell32 shlwapi user32 ws2_32 "
# Wine 8 has no such section, and loads these by the process's first search
# path, whatever the program asks: the static imports before the program
# runs, ole32 for its input method as the first window shows. They are
# planted too, but Wine keeps its own first, as Windows keeps known ones;
# every other name, Wine is told to prefer the planted file.
wine_first=" gdi32 kernel32 msvcrt ole32 user32 "
lower() { tr '[:upper:]' '[:lower:]'; }
static=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: \(.*\)\.dll$/\1/Ip' | lower)
runtime=$(grep -ohE 'L"[A-Za-z0-9_]+\.dll"' "$sources"/*.cpp "$sources"/*.h | sed 's/^L"\(.*\)\.dll"$/\1/' | lower)
names=$(printf '%s\n%s\n' "$static" "$runtime" | sort -u | tr '\n' ' ')
if [ -z "$static" ] || [ -z "$runtime" ]; then
    x11_fail "no DLL names found"
fi
# The static imports are the system's known DLLs, but for the common
# controls, which the manifest's side-by-side entry takes from the system.
for name in $static; do
    [[ "$known" == *" $name "* ]] || [ "$name" = comctl32 ] ||
        x11_fail "$name.dll is a static import that Windows would look for beside the program"
done

folder="$x11_work/Downloads"
mkdir -p "$folder"
cp "$exe" "$folder/quillora.exe"
overrides="winemenubuilder.exe=d"
for name in $names; do
    cp "$planted" "$folder/$name.dll"
    [[ "$wine_first" == *" $name "* ]] || overrides="$overrides;$name=n,b"
done
echo "planted: $names; preferred to Wine's own: ${overrides#*;}"

WINEDLLOVERRIDES=$overrides WINEDEBUG=+loaddll wine_start_program "$folder/quillora.exe"
status=0
timeout 150 wine "$probe" "$QUILLORA_RECORD" || status=$?
ran=$(find "$folder" -name '*.ran' -printf '%f ')
[ -z "$ran" ] || x11_fail "planted DLLs ran: $ran"
grep -a 'trace:loaddll' "$x11_work/program.log" >"$x11_work/loaded.txt" || true
grep -qa "quillora.exe\" at [0-9A-Fa-f]*: native$" "$x11_work/loaded.txt" || x11_fail "no trace of the program's own load"
grep -q 'oleacc.dll' "$x11_work/loaded.txt" || x11_fail "no screen reader's request reached the program"
grep -q 'shell32.dll' "$x11_work/loaded.txt" || x11_fail "no page was opened through the shell"
# Wine's own DLLs are its builtins (named by the path where it found a
# file of that name); the only native code is the program and the recorder.
native=$(grep -a ': native$' "$x11_work/loaded.txt" | grep -av 'quillora.exe"\|open_recorder.exe"' || true)
[ -z "$native" ] || x11_fail "loaded a DLL that is not the system's: $native"
[ "$status" -ne 124 ] || x11_fail "the probe took longer than 150 seconds"
[ "$status" -eq 0 ] || x11_fail "the probe found faults"
wine_wait_exit || x11_fail "the program is still running after End"
[ "$wine_status" = 0 ] || x11_fail "the program's exit status is $wine_status"
echo "PASS: no planted DLL ran; every window read, every button pressed, every page opened"
