#!/bin/bash
# End to end on the real X11 platform: the user starts the program, opens
# the lesson "continuing" and double-clicks its example object with the
# mouse. The desktop's opener for text/html is a recorder; the test checks
# that it got the path of the written page, that the file holds the page
# byte for byte, and that Chromium loads it.
#   example_open.sh <quillora> <quillora_describe> [screenshot.png]
set -euo pipefail
program=$1
describe=$2
shot=${3:-}
# shellcheck source=tests/support/x11_session.sh
source "$(dirname "$0")/../support/x11_session.sh"
x11_prepare
x11_read_layout "$describe"

# The recorder is the only application for text/html.
opened="$x11_work/opened"
x11_install_recorder "$opened"
[ "$(xdg-mime query default text/html)" = "quillora-recorder.desktop" ] ||
    x11_fail "xdg-mime did not take the recorder as default for text/html"

tmp="$x11_work/tmp"
mkdir -m 0700 "$tmp"

x11_start
x11_start_program "$program" TMPDIR="$tmp"

# Start Program on the welcome window, the lesson button of "continuing"
# on the lesson menu, then a real double-click on its example object.
lesson=$(x11_open_continuing)
[ ! -e "$opened" ] || x11_fail "something was opened before the double-click"
# The lesson as the user sees it, kept for looking at.
if [ -n "$shot" ]; then
    x11_wait_painted "$lesson"
    import -window root "$shot"
fi
x11_double_click_example

for _ in $(seq 100); do
    [ -s "$opened" ] && break
    sleep 0.1
done
[ -s "$opened" ] || x11_fail "the opener got nothing; program log: $(cat "$x11_work/program.log")"
page="$tmp/quillora-$(id -u)/homepage.html"
# One request, for exactly the written file: once the handler has ended,
# every request it was to get is in.
x11_wait_no_children
[ "$(cat "$opened")" = "$page" ] || x11_fail "the opener got '$(cat "$opened")', not '$page'"
cmp "$page" <("$describe" page continuing) || x11_fail "the written file is not the page"
[ "$(stat -c %a "$(dirname "$page")")" = 700 ] || x11_fail "the page's folder is open to others"
# The handler got a startup id for the double-click: this run's, with an X
# server time; and no Wayland token.
grep -Eq "^XDG_ACTIVATION_TOKEN= DESKTOP_STARTUP_ID=quillora-$x11_program_pid-.+_TIME[1-9][0-9]*\$" \
    "$opened.tokens" || x11_fail "the handler's tokens: $(cat "$opened.tokens")"

# The program is still running and its lesson window still there.
kill -0 "$x11_program_pid" || x11_fail "the program ended"
x11_window "Continuing" >/dev/null

# Debian's Chromium, headless, loads the written page. Every host name
# fails at once, so the page's picture from the web costs no time.
chromium_flags=(--headless --disable-gpu --no-first-run --disable-background-networking
    --disable-component-update --disable-sync --host-resolver-rules="MAP * ~NOTFOUND"
    --user-data-dir="$x11_work/chromium-profile")
[ "$(id -u)" -ne 0 ] || chromium_flags+=(--no-sandbox)
mkdir "$x11_work/chromium-profile"
dom=$(DISPLAY='' timeout 90 chromium "${chromium_flags[@]}" --dump-dom "file://$page" \
    2>"$x11_work/chromium.log") || x11_fail "chromium failed: $(tail -5 "$x11_work/chromium.log")"
grep -q "<h2>" <<<"$dom" || x11_fail "no heading in the DOM: $dom"
grep -q "Hello, welcome to my home page" <<<"$dom" || x11_fail "no greeting in the DOM: $dom"
grep -q "<title>My web page</title>" <<<"$dom" || x11_fail "no title in the DOM: $dom"
echo "PASS: $page opened and loaded"
