#!/bin/bash
# The startup id for an application started from a key press, on X11: the
# token probe gets a real key from xdotool and prints the id, which must
# have the standard form and carry that key event's X server time.
#   startup_id.sh <token_probe>
set -euo pipefail
probe=$1
# shellcheck source=tests/support/x11_session.sh
source "$(dirname "$0")/../support/x11_session.sh"
x11_prepare
x11_start
x11_start_program "$probe"
window=$(x11_window "Token probe")
xdotool windowactivate "$window"
x11_wait_active "$window" "the token probe"
xdotool key a
for _ in $(seq 300); do
    kill -0 "$x11_program_pid" 2>/dev/null || break
    sleep 0.1
done
wait "$x11_program_pid" || x11_fail "the probe failed: $(cat "$x11_work/program.log")"
read -r _ protocol value < <(grep '^token ' "$x11_work/program.log") ||
    x11_fail "the probe printed no token: $(cat "$x11_work/program.log")"
read -r _ time < <(grep '^time ' "$x11_work/program.log")
[ "$protocol" = startup-notification ] || x11_fail "the token's protocol is '$protocol'"
[ "$time" -gt 0 ] || x11_fail "the key event has no time"
[[ "$value" =~ ^quillora-${x11_program_pid}-[A-Za-z0-9._-]+-1_TIME${time}$ ]] ||
    x11_fail "startup id '$value' is not for this run's first launch at time $time"
echo "PASS: $value"
