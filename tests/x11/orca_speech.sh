#!/bin/bash
# What the screen reader Orca really says at the moments that matter, read
# from what it hands to speech-dispatcher: a private display with openbox,
# a session bus of its own with the accessibility bus, speech-dispatcher
# with espeak-ng playing into ALSA's null device, and Orca, all ended by
# their PIDs. The program finds no application for web pages, so the
# example object's page cannot be opened. The test fails when one of these
# is not spoken:
#   - the welcome text, read from the active welcome window as Orca starts;
#   - About's greeting, once, when About replaces the welcome text;
#   - the lesson menu's opening: which window it is, the heading
#     "Introduction" once, before the first lesson, and "Advanced lessons"
#     once, as Tab enters its group before "Tabel's";
#   - flat review of the lesson menu: the version whole, each lesson once,
#     each heading once;
#   - the lesson "starting" when it opens and by Say All, with the colour
#     chart once, each swatch as its colour and its code;
#   - the notice, after Enter on the example object, with no second reading
#     of the lesson.
# The whole transcript is written to the file given as second argument.
#   orca_speech.sh <quillora> <transcript>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/support/x11_session.sh
source "$here/../support/x11_session.sh"

x11_own_session 150 "$0" "$@"
program=$2
transcript=$3
command -v orca >/dev/null || x11_fail "orca is not installed"

# No application for text/html anywhere the program looks.
empty="$x11_work/empty"
tmp="$x11_work/tmp"
mkdir -p "$empty"
mkdir -m 0700 "$tmp"

x11_start

# speech-dispatcher with a configuration of its own: espeak-ng, sound into
# ALSA's null device, and a log at level 5, which holds every message.
speechd="$x11_work/speechd"
mkdir -p "$speechd/modules" "$speechd/log"
cat >"$speechd/speechd.conf" <<CONF
CommunicationMethod "unix_socket"
AudioOutputMethod "alsa"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
CONF
cp /etc/speech-dispatcher/modules/espeak-ng.conf "$speechd/modules/"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"
export SPEECHD_ADDRESS="unix_socket:$speechd/socket"
speech-dispatcher --run-single --timeout 0 --config-dir "$speechd" \
    --socket-path "$speechd/socket" --pid-file "$speechd/pid" --log-dir "$speechd/log" \
    --log-level 5 >"$speechd/out" 2>&1 &
x11_pids+=($!)
for _ in $(seq 100); do
    [ -S "$speechd/socket" ] && break
    kill -0 "${x11_pids[-1]}" 2>/dev/null || x11_fail "speech-dispatcher ended: $(cat "$speechd/out")"
    sleep 0.1
done
[ -S "$speechd/socket" ] || x11_fail "speech-dispatcher did not open its socket"

said() {
    /usr/bin/python3 "$here/speech_transcript.py" "$speechd/log/speech-dispatcher.log"
}
# Keeps the transcript whatever the outcome.
save_transcript() { said >"$transcript" 2>/dev/null || true; }
x11_exit_hooks+=(save_transcript)

# Waits until Orca has said an utterance that holds the text; fails after
# thirty seconds with what it said last.
x11_wait_spoken() {
    for _ in $(seq 300); do
        said | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    x11_fail "Orca did not say '$1'; it said last: $(said | tail -n 5)"
}

# Sends a key and waits until Orca has said something more.
key_and_wait() {
    local before
    before=$(said | wc -l)
    xdotool key "$1"
    for _ in $(seq 300); do
        [ "$(said | wc -l)" -gt "$before" ] && return 0
        sleep 0.1
    done
    x11_fail "Orca said nothing after $1"
}

x11_start_a11y_bus
x11_start_program "$program" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 TMPDIR="$tmp" \
    XDG_DATA_DIRS="$empty" XDG_CONFIG_DIRS="$empty"
form1=$(x11_window "Quillora. By Brennik")
x11_track_a11y_registry
x11_wait_active "$form1"
# Orca comes up once the welcome window is there to read on the
# accessibility bus. (A program's first window can come up before its link
# to that bus, and Orca then hears nothing of it; on a slow machine, as
# under the sanitizers, that happens.)
welcome_on_bus() {
    /usr/bin/python3 - <<'PY'
import sys
import pyatspi
for app in pyatspi.Registry.getDesktop(0):
    if app is not None and app.name == "quillora":
        for window in app:
            if window is not None and window.getRole() == pyatspi.ROLE_DIALOG and \
                    window.getState().contains(pyatspi.STATE_ACTIVE):
                sys.exit(0)
sys.exit(1)
PY
}
x11_until 300 welcome_on_bus || x11_fail "the welcome window is not on the accessibility bus"
# Orca through a starter of its own, which other tests' Orcas neither stop
# nor are stopped by. Starting, it reads the active window.
/usr/bin/python3 "$here/orca_start.py" >"$x11_work/orca.log" 2>&1 &
x11_pids+=($!)
x11_wait_spoken "Screen reader on."
x11_wait_spoken "Quillora. By Brennik dialog For some people HTML is a very complicated thing"
x11_wait_spoken "Start Program push button."

# About from the menu: F10 opens it on Start Program, Down goes to About.
xdotool key F10
x11_wait_spoken "Start Program."
xdotool key Down
x11_wait_spoken "About."
xdotool key Return
x11_wait_spoken "notification Hi, I'm Brennik Ostra from the Netherlands."
# The greeting once: not read a second time with the window around it.
about=$(said | sed -n '/^About\.$/,$p')
[ "$(grep -cF "Hi, I'm Brennik Ostra" <<<"$about")" = 1 ] ||
    x11_fail "About's greeting was not said once: $about"

# Start Program, which has the focus again, opens the lesson menu.
xdotool key Return
x11_wait_gone "$form1"
form2=$(x11_window "Quillora. By Brennik" "$form1")
x11_wait_active "$form2"
x11_wait_spoken "What is HTML? push button."
# What Orca said since the utterance that starts with $1.
said_since() { said | sed -n "/^$1/,\$p"; }
# In what Orca said since $1, $2 once, in the utterance just before $3.
said_once_before() {
    local spoken
    spoken=$(said_since "$1")
    [ "$(grep -cF -- "$2" <<<"$spoken")" = 1 ] ||
        x11_fail "Orca did not say '$2' once: $spoken"
    grep -A1 -F -- "$2" <<<"$spoken" | tail -n 1 | grep -qF -- "$3" ||
        x11_fail "Orca did not say '$2' just before '$3': $spoken"
}
opening="Quillora. By Brennik dialog Click om"
said_once_before "$opening" "Introduction" "What is HTML? push button."
# The window changed, though its caption is the welcome window's: Orca says
# which window this is.
said_since "$opening" | grep -qxF "Lesson menu." ||
    x11_fail "Orca did not say that the lesson menu opened: $(said_since "$opening")"
if said_since "$opening" | grep -qF "Advanced lessons"; then
    x11_fail "the opening of the lesson menu said 'Advanced lessons': $(said_since "$opening")"
fi

# Flat review of the lesson menu from its top to the End button.
key_and_wait KP_Subtract
key_and_wait Insert+KP_Home
for _ in $(seq 30); do
    [ "$(said | tail -n 1)" = "End" ] && break
    key_and_wait KP_Page_Up
done
review=$(said | sed -n '/^Entering flat review\.$/,$p')
# The version is painted on two rows, "Version:" over "1.0.0", and reads
# whole; "by Brennik" beside it stands on its first row only, so flat review,
# which goes by where the text is painted, has it on a line of its own.
grep -qxF "Version: 1.0.0" <<<"$review" ||
    x11_fail "flat review did not read the version whole: $review"
for lesson in "Introduction" "What is HTML?" "Starting (HTML, head, titel, body)" \
    "Advanced lessons (coming in a later version)" "Tabel's" \
    "How to put your page on the net"; do
    [ "$(grep -cxF -- "$lesson" <<<"$review")" = 1 ] ||
        x11_fail "flat review did not read '$lesson' once on its line: $review"
done
key_and_wait KP_Subtract

# Tab to the first coming lesson: Orca says the group it enters, then the
# button; and back to the lesson "starting".
for _ in $(seq 6); do key_and_wait Tab; done
x11_wait_spoken "Tabel's push button."
said_once_before "Leaving flat review" "Advanced lessons" "Tabel's push button."
for _ in $(seq 5); do key_and_wait shift+Tab; done

# The lesson "starting", opened from its button.
x11_wait_spoken "Starting (HTML, head, titel, body) push button."
xdotool key Return
lesson=$(x11_window "starting")
x11_wait_active "$lesson"
x11_wait_spoken "homepage1.html: example page, press Enter to open it push button."
lesson_read() { said | grep -F "starting dialog You can make HTML documents with a normal text editor"; }
# The lesson as it was read: the colour chart once, in its place between the
# two parts of the text.
check_chart() {
    local reading chart
    reading=$(lesson_read | tail -n 1)
    [ -n "$reading" ] || x11_fail "the lesson was not read $1"
    chart="red, number FF0000 blue, number 0000FF yellow, number FFFF00 green, number 00FF00"
    chart="$chart white, number FFFFFF black, number 000000"
    grep -qF -- "their numbers. $chart The commands:" <<<"$reading" ||
        x11_fail "the colour chart was not read in its place $1: $reading"
    [ "$(grep -o "FF0000" <<<"$reading" | wc -l)" = 2 ] ||
        x11_fail "red's code was not read once in the chart $1 (once more in the BODY tag)"
}
check_chart "when it opened"
# Say All (the keypad's plus) reads the lesson again, the chart once.
xdotool key KP_Add
for _ in $(seq 300); do
    [ "$(lesson_read | wc -l)" -ge 2 ] && break
    sleep 0.1
done
[ "$(lesson_read | wc -l)" -ge 2 ] || x11_fail "Say All did not read the lesson"
check_chart "by Say All"

# Enter on the example object: nothing can open the page, so the notice,
# and the lesson is not read again before it.
readings=$(lesson_read | wc -l)
xdotool key Return
x11_wait_spoken "notification Your page is saved as $(realpath "$tmp")/quillora-$(id -u)/homepage1.html. Type this address into your web browser to see it."
[ "$(lesson_read | wc -l)" = "$readings" ] || x11_fail "the lesson was read again with its notice"
kill -0 "$x11_program_pid" || x11_fail "the program ended"
echo "PASS: Orca said the welcome text, About, the lesson menu in flat review, the lesson with its colour chart and the notice"
