#!/bin/bash
# Start-up time and peak memory of Quillora beside the floors it stands on,
# measured in one run: a raw Xlib window with text (the floor of X11), a
# one-button Qt Widgets hello (the toolkit's floor), the baseline program
# and Quillora itself.
#
#   bench/startup.sh [BUILD_DIR] [ROUNDS]
#
# BUILD_DIR (default build-bench) must hold a Release build with the targets
# quillora, quillora_baseline, quillora_qt_hello, quillora_xlib_hello and
# quillora_paint_wait. The run has a session bus of its own (as a desktop
# session does; without one, the toolkit's accessibility bridge waits on
# dbus-launch at the first text it sets) and a private Xvfb display with
# openbox. Each round starts every program once, in an order rotated from
# round to round, after one warm-up round (default 21 rounds). A run is timed
# from exec until the window's own pixels show the colours of its picture and
# text; at that moment the process is stopped for an instant and its CPU
# time, threads and mapped libraries are read; peak memory is its VmHWM half
# a second later. The ratios are Quillora's figure over another program's in
# the same round: their median and quartiles. Every process the script
# starts is ended by its id.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tests/support/x11_session.sh
source tests/support/x11_session.sh
x11_own_session 3600 "$PWD/bench/startup.sh" "$@"
shift
build=${1:-build-bench}
rounds=${2:-21}
names=(xlib hello baseline program)
declare -A command=(
    [xlib]=$build/bench/quillora_xlib_hello
    [hello]=$build/bench/quillora_qt_hello
    [baseline]=$build/bench/quillora_baseline
    [program]=$build/platform/qt/quillora
)
# The probes, in the coordinates of each program's top-level window: a
# colour of its background or picture and the colour of its text.
declare -A probes=(
    [xlib]="--probe 2,2,20,20,ffffff,0 --probe 20,30,100,20,000000,0"
    [hello]="--probe 10,10,30,20,f8f8f8,8 --probe 80,30,80,20,000000,40"
    [baseline]="--probe 130,10,300,50,0080ff,0 --probe 10,70,540,575,000000,40"
    [program]="--probe 150,20,290,50,ff0000,0 --probe 60,80,440,70,ffffff,0"
)
wait_tool=$build/bench/quillora_paint_wait
for f in "$wait_tool" "${command[@]}"; do
    [ -x "$f" ] || { echo "missing $f: build $build first" >&2; exit 1; }
done
x11_start 1280x1024x24
work=$x11_work

run() { # NAME: one run, appended to $work/NAME
    # shellcheck disable=SC2086
    "$wait_tool" ${probes[$1]} -- "${command[$1]}" >>"$work/$1"
    # The window manager has forgotten the window before the next start.
    x11_wait_no_windows
}

for name in "${names[@]}"; do run "$name"; done
for name in "${names[@]}"; do : >"$work/$name"; done
for round in $(seq "$rounds"); do
    for k in "${!names[@]}"; do
        run "${names[$(((k + round) % ${#names[@]}))]}"
    done
    if [ -t 2 ]; then printf '\rround %d of %d' "$round" "$rounds" >&2; fi
done
if [ -t 2 ]; then echo >&2; fi

values() { sed -n "s/.*$2=\([0-9.]*\).*/\1/p" "$work/$1"; } # NAME KEY
# median, first and third quartile of numbers on standard input
quartiles() {
    sort -g | awk '{ v[NR] = $1 }
        function at(q,  i, f) { i = 1 + (NR - 1) * q; f = int(i); return v[f] + (i - f) * (v[f + 1] - v[f]) }
        END { printf "%.3f %.3f %.3f\n", at(0.5), at(0.25), at(0.75) }'
}
median() { quartiles | awk '{ print $1 }'; }

printf '%d rounds, each program once a round in rotated order\n\n' "$rounds"
printf '%-9s %-24s %8s %10s %6s %8s\n' program "start-up ms [IQR]" "CPU ms" "VmHWM KB" libs threads
for name in "${names[@]}"; do
    read -r m q1 q3 < <(values "$name" startup_ms | quartiles)
    printf '%-9s %-24s %8.1f %10.0f %6.0f %8.0f\n' "$name" \
        "$(printf '%.1f [%.1f-%.1f]' "$m" "$q1" "$q3")" \
        "$(values "$name" cpu_ms | median)" "$(values "$name" hwm_kb | median)" \
        "$(values "$name" libs | median)" "$(values "$name" threads | median)"
done
printf '\nQuillora over each, per round: median [IQR]\n'
for name in xlib hello baseline; do
    for key in startup_ms hwm_kb; do
        read -r m q1 q3 < <(paste <(values program "$key") <(values "$name" "$key") |
            awk '{ print $1 / $2 }' | quartiles)
        printf '  %-8s %-10s %.2f [%.2f-%.2f]\n' "$name" "$key" "$m" "$q1" "$q3"
    done
done
