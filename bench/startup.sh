#!/bin/bash
# Start-up time and peak memory of Quillora against the baseline program.
#
#   bench/startup.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR (default build-bench) must hold a Release build with the targets
# quillora, quillora_baseline and quillora_paint_wait. On a private virtual X
# display with a window manager, the two programs are started in turn, A B A
# B ..., RUNS times each (default 15) after one warm-up run of each. A run
# is timed from exec until the first window is on screen and painted: the
# window's own pixels show a colour of its picture and of its text. Peak
# memory is the process's VmHWM, read half a second after that. The
# programs see a home and desktop folders of the run's own. Every process
# the script starts is ended by its id.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
runs=${2:-15}
program=$build/platform/qt/quillora
baseline=$build/bench/quillora_baseline
wait_tool=$build/bench/quillora_paint_wait
for f in "$program" "$baseline" "$wait_tool"; do
    [ -x "$f" ] || { echo "missing $f: build $build first" >&2; exit 1; }
done

# shellcheck source=tests/support/x11_session.sh
source tests/support/x11_session.sh
x11_prepare
work=$x11_work
x11_start 1280x1024x24

# The probes, in the coordinates of each program's top-level window: a pure
# colour of its picture and the colour of its text.
program_probes=(--probe 150,20,290,50,ff0000,0 --probe 60,80,440,70,ffffff,0)
baseline_probes=(--probe 130,10,300,50,0080ff,0 --probe 10,70,540,575,000000,40)

run() { # NAME: one run, appended to $work/NAME
    local out
    if [ "$1" = program ]; then
        out=$("$wait_tool" "${program_probes[@]}" -- "$program")
    else
        out=$("$wait_tool" "${baseline_probes[@]}" -- "$baseline")
    fi
    echo "$out" >>"$work/$1"
    # The window manager has forgotten the window before the next start.
    x11_wait_no_windows
}

run program
run baseline
: >"$work/program"
: >"$work/baseline"
for i in $(seq "$runs"); do
    run program
    run baseline
    if [ -t 2 ]; then printf '\rrun %d of %d' "$i" "$runs" >&2; fi
done
if [ -t 2 ]; then echo >&2; fi

# min, median and max of one figure of one program
stats() { # FILE KEY
    sed -n "s/.*$2=\([0-9.]*\).*/\1/p" "$1" | sort -g |
        awk '{ v[NR] = $1 } END {
            m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "%s %s %s\n", v[1], m, v[NR] }'
}
report() { # KEY UNIT TITLE
    read -r pmin pmed pmax < <(stats "$work/program" "$1")
    read -r bmin bmed bmax < <(stats "$work/baseline" "$1")
    printf '%s (%s), %d runs each\n' "$3" "$2" "$runs"
    printf '  %-9s min %10s  median %10s  max %10s\n' program "$pmin" "$pmed" "$pmax" \
        baseline "$bmin" "$bmed" "$bmax"
    awk -v p="$pmed" -v b="$bmed" 'BEGIN { printf "  ratio of the medians %.3f\n", p / b }'
}
report startup_ms ms "Start-up until the first window is painted"
report hwm_kb KiB "Peak resident memory (VmHWM)"
