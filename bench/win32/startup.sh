#!/bin/bash
# Start-up time and peak memory of quillora.exe under a warm Wine, against a
# plain Win32 hello-world (one window, one button), once as it is and once
# with the program's own manifest, and a raw GDI window with one line of
# text and the same manifest.
#
#   bench/win32/startup.sh [WINDOWS_BUILD_DIR] [NATIVE_BUILD_DIR] [RUNS]
#
# WINDOWS_BUILD_DIR (default build-windows) holds the cross build with
# quillora.exe and the benchmark programs; NATIVE_BUILD_DIR (default build)
# a native build with bench/quillora_paint_wait, which times a program from
# exec until its window shows given colours and reads its peak memory. On a
# private Xvfb display with openbox and in a fresh Wine prefix whose server
# is kept running between runs, the two programs are started in turn,
# A B A B, RUNS times each (default 15), after a warm-up run of each. Every
# process started here is ended by its id or, for Wine, by its prefix.
set -euo pipefail
cd "$(dirname "$0")/../.."
windows=${1:-build-windows}
native=${2:-build}
runs=${3:-15}
program=$windows/platform/win32/quillora.exe
hello=$windows/bench/win32/quillora_bench_hello.exe
manifest=$windows/bench/win32/quillora_bench_hello_manifest.exe
raw=$windows/bench/win32/quillora_bench_raw_manifest.exe
nothing=$windows/bench/win32/quillora_bench_nothing.exe
wait_tool=$native/bench/quillora_paint_wait
for f in "$program" "$hello" "$manifest" "$raw" "$nothing" "$wait_tool"; do
    [ -e "$f" ] || { echo "missing $f: build it first" >&2; exit 1; }
done

state=$(mktemp -d "${TMPDIR:-/tmp}/quillora-bench-wine.XXXXXX")
fixture=tests/win32/wine_fixture.sh
finish() {
    bash "$fixture" cleanup "$state" || true
    rm -rf "$state"
}
trap finish EXIT
bash "$fixture" setup "$state" "$nothing" >/dev/null
in_wine() { bash "$fixture" run "$state" "$@"; }
# A warm Wine: the prefix's server is started again as one that stays up
# between the runs.
in_wine wineserver -k || true
in_wine wineserver -w || true
in_wine wineserver -p
results=$(mktemp -d)

# Colours in the X window's own coordinates: the banner's red and the
# greeting's white below the menu bar; the hello-world's button face.
program_probes=(--probe 150,20,290,50,ff0000,0 --probe 60,80,440,70,ffffff,0)
hello_probes=(--probe 60,388,120,25,f0f0f0,16)
raw_probes=(--probe 60,90,120,20,ffffff,0)
# Debian's wine command is a script that runs the loader as its child; the
# loader itself is the process that owns the window.
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)

run() { # NAME
    local out
    case "$1" in
    program) out=$(in_wine "$wait_tool" "${program_probes[@]}" -- "$wine" "$program") ;;
    hello) out=$(in_wine "$wait_tool" "${hello_probes[@]}" -- "$wine" "$hello") ;;
    manifest) out=$(in_wine "$wait_tool" "${hello_probes[@]}" -- "$wine" "$manifest") ;;
    raw) out=$(in_wine "$wait_tool" "${raw_probes[@]}" -- "$wine" "$raw") ;;
    esac
    echo "$out" >>"$results/$1"
}

# What any program costs before its own code runs: start to end of a
# program that returns at once.
nothing_run() {
    local t0 t1
    t0=$(date +%s%N)
    in_wine "$wine" "$nothing"
    t1=$(date +%s%N)
    echo "startup_ms=$(((t1 - t0) / 1000)) hwm_kb=0" | awk -F'[= ]' '{ printf "startup_ms=%.1f hwm_kb=0\n", $2 / 1000 }' >>"$results/nothing"
}

run program
run hello
run manifest
run raw
nothing_run
: >"$results/program"
: >"$results/hello"
: >"$results/manifest"
: >"$results/raw"
: >"$results/nothing"
for i in $(seq "$runs"); do
    run program
    run hello
    run manifest
    run raw
    nothing_run
    if [ -t 2 ]; then printf '\rrun %d of %d' "$i" "$runs" >&2; fi
done
if [ -t 2 ]; then echo >&2; fi

stats() { # FILE FIELD: min median max
    sed -n "s/.*$2=\([0-9.]*\).*/\1/p" "$1" | sort -n |
        awk '{ v[NR] = $1 } END { printf "%s %s %s", v[1], (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[NR] }'
}
read -r pmin pmed pmax <<<"$(stats "$results/program" startup_ms)"
read -r hmin hmed hmax <<<"$(stats "$results/hello" startup_ms)"
read -r cmin cmed cmax <<<"$(stats "$results/manifest" startup_ms)"
read -r mcmin mcmed mcmax <<<"$(stats "$results/manifest" hwm_kb)"
read -r nmin nmed nmax <<<"$(stats "$results/nothing" startup_ms)"
read -r mpmin mpmed mpmax <<<"$(stats "$results/program" hwm_kb)"
read -r mhmin mhmed mhmax <<<"$(stats "$results/hello" hwm_kb)"
read -r rmin rmed rmax <<<"$(stats "$results/raw" startup_ms)"
read -r mrmin mrmed mrmax <<<"$(stats "$results/raw" hwm_kb)"
size() { stat -c %s "$1"; }
ratio() { echo "scale=2; $1 / $2" | bc -l; }
echo "| Figure | | min | median | max | quillora.exe / this |"
echo "|---|---|---|---|---|---|"
printf '| start-up (ms) | quillora.exe | %s | %s | %s | |\n' "$pmin" "$pmed" "$pmax"
printf '| | hello-world | %s | %s | %s | %s |\n' "$hmin" "$hmed" "$hmax" "$(ratio "$pmed" "$hmed")"
printf '| | hello-world with the manifest | %s | %s | %s | %s |\n' "$cmin" "$cmed" "$cmax" \
    "$(ratio "$pmed" "$cmed")"
printf '| | raw GDI window with the manifest | %s | %s | %s | %s |\n' "$rmin" "$rmed" "$rmax" \
    "$(ratio "$pmed" "$rmed")"
printf '| | a program that ends at once (start to exit) | %s | %s | %s | |\n' "$nmin" "$nmed" "$nmax"
printf '| peak resident memory (KiB) | quillora.exe | %s | %s | %s | |\n' "$mpmin" "$mpmed" "$mpmax"
printf '| | hello-world | %s | %s | %s | %s |\n' "$mhmin" "$mhmed" "$mhmax" \
    "$(ratio "$mpmed" "$mhmed")"
printf '| | hello-world with the manifest | %s | %s | %s | %s |\n' "$mcmin" "$mcmed" "$mcmax" \
    "$(ratio "$mpmed" "$mcmed")"
printf '| | raw GDI window with the manifest | %s | %s | %s | %s |\n' "$mrmin" "$mrmed" "$mrmax" \
    "$(ratio "$mpmed" "$mrmed")"
echo
echo "| Program file | bytes |"
echo "|---|---|"
echo "| quillora.exe | $(size "$program") |"
echo "| hello-world | $(size "$hello") |"
echo "| hello-world with the manifest | $(size "$manifest") |"
echo "| raw GDI window with the manifest | $(size "$raw") |"
rm -rf "$results"
