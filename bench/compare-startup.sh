#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# Start-up of tirmuna's window to its first frame, beside two yardsticks of the
# same size: a bare Qt window, and a window holding one label of Chinese text
# in the window's face and size (what any window showing Chinese pays). Each
# program exits at once when its first frame is on the display.
#
# For each it reports instructions (callgrind: they repeat almost exactly and
# are the figure to go by on a shared machine; a forked helper, such as the
# session-bus autolaunch, is left out), wall time (hyperfine, the
# median over alternated rounds), peak resident size and private dirty memory
# at the first frame (the median of a few runs), then the ratios to the label
# window and to the bare window. Runs under Xvfb when there is no display.
#
# usage: bench/compare-startup.sh [BUILD_DIR]
#   ROUNDS=5 RUNS=10 (hyperfine rounds and runs per round), MEMORY_RUNS=5
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
rounds=${ROUNDS:-5}
runs=${RUNS:-10}
memory_runs=${MEMORY_RUNS:-5}

bash scripts/deps.sh hyperfine valgrind xvfb xauth
bash bench/configure.sh "$build"
cmake --build "$build" --target bench_startup_bare bench_startup_label bench_startup_window >/dev/null

# xvfb-run sets DISPLAY, so the second run goes straight on.
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$build"
fi

names=(bare label window)
declare -A exe
for n in "${names[@]}"; do exe[$n]=$build/bench/bench_startup_$n; done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# As on a desktop session (and it keeps Qt from warning on every run).
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Warm the font caches and the page cache before anything is counted.
for n in "${names[@]}"; do "${exe[$n]}" >/dev/null; done

declare -A instr wall rss dirty
for n in "${names[@]}"; do
    instr[$n]=$(valgrind --tool=callgrind --child-silent-after-fork=yes --callgrind-out-file=/dev/null "${exe[$n]}" 2>&1 \
        | awk '/Collected :/ { print $NF }')
done

# Each round times all three, in turn forwards and backwards, so drift on a
# shared machine falls on all of them alike.
for ((r = 0; r < rounds; ++r)); do
    order=("${names[@]}")
    ((r % 2)) && order=(window label bare)
    args=()
    for n in "${order[@]}"; do args+=(-n "$n" "${exe[$n]}"); done
    hyperfine -N --style none --warmup 2 --runs "$runs" --export-csv "$work/round$r.csv" "${args[@]}" >/dev/null
done
for n in "${names[@]}"; do
    # csv columns: command,mean,stddev,median,...
    wall[$n]=$(awk -F, -v n="$n" '$1 == n { print $4 * 1000 }' "$work"/round*.csv | median)
done

for n in "${names[@]}"; do
    report=$work/memory-$n
    for ((i = 0; i < memory_runs; ++i)); do TIRMUNA_FIRST_FRAME_MEMORY=$report "${exe[$n]}"; done
    rss[$n]=$(awk '/^VmHWM:/ { print $2 }' "$report" | median)
    dirty[$n]=$(awk '/^Private_Dirty:/ { print $2 }' "$report" | median)
done

printf '%-8s %14s %10s %14s %19s\n' "" instructions "wall ms" "peak RSS KiB" "Private_Dirty KiB"
for n in "${names[@]}"; do
    printf '%-8s %14s %10.2f %14s %19s\n' "$n" "${instr[$n]}" "${wall[$n]}" "${rss[$n]}" "${dirty[$n]}"
done
echo
printf '%-15s %14s %10s %14s %19s\n' ratio instructions wall "peak RSS" "Private_Dirty"
for base in label bare; do
    for n in "${names[@]}"; do
        [[ $n == "$base" ]] && continue
        awk -v n="$n/$base" -v i="${instr[$n]}" -v bi="${instr[$base]}" -v w="${wall[$n]}" -v bw="${wall[$base]}" \
            -v m="${rss[$n]}" -v bm="${rss[$base]}" -v d="${dirty[$n]}" -v bd="${dirty[$base]}" \
            'BEGIN { printf "%-15s %13.2fx %9.2fx %13.2fx %18.2fx\n", n, i / bi, w / bw, m / bm, d / bd }'
    done
done
echo
awk -v i="${instr[window]}" -v bi="${instr[label]}" -v w="${wall[window]}" -v bw="${wall[label]}" \
    -v d="${dirty[window]}" -v bd="${dirty[label]}" 'BEGIN {
        ok = "met"; over = "MISSED"
        printf "goal: instructions <= 1.35x label: %.2fx  %s\n", i / bi, (i / bi <= 1.35) ? ok : over
        printf "goal: wall time    <= 1.10x label: %.2fx  %s\n", w / bw, (w / bw <= 1.10) ? ok : over
        printf "goal: Private_Dirty <= label + 0.5 MiB: %+.2f MiB  %s\n", (d - bd) / 1024, (d - bd <= 512) ? ok : over
    }'
