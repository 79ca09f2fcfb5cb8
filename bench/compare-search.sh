#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# Runs bench_search and prints each query's cost beside the bare head scan,
# with the ratio; the typical queries should stay within 3x the scan.
#
# usage: bench/compare-search.sh [BUILD_DIR] [callgrind|walltime|tickcounter]
#
# callgrind is the default when valgrind is installed: instruction counts
# repeat almost exactly, while wall time on a small shared machine drifts by
# tens of percent from run to run (the time modes take the median of 7).
set -euo pipefail

build=${1:-build}
mode=${2:-}
if [[ -z $mode ]]; then
    if command -v valgrind >/dev/null; then mode=callgrind; else mode=walltime; fi
fi
case $mode in
    callgrind)   args=(-callgrind) ;;
    walltime)    args=(-median 7) ;;
    tickcounter) args=(-tickcounter -median 7) ;;
    *) echo "usage: $0 [BUILD_DIR] [callgrind|walltime|tickcounter]" >&2; exit 2 ;;
esac

bash "$(dirname "$0")/configure.sh" "$build"
cmake --build "$build" --target bench_search >/dev/null
# A failed QCOMPARE (a row timing the wrong path) makes this exit non-zero.
csv=$("$build/bench/bench_search" "${args[@]}" -o -,csv)

awk -F, -v mode="$mode" '
    { gsub(/"/, "") }
    $1 == "rawScan" { base = $4; next }
    $1 == "search"  { tag[++n] = $2; value[n] = $4 }
    function show(v) {
        if (mode == "callgrind") return sprintf("%14.0f %-5s", v, "Ir")
        if (mode == "walltime")  return sprintf("%14.2f %-5s", v * 1000, "us")
        return sprintf("%14.0f %-5s", v, "ticks")
    }
    END {
        split("猪肉 柿子和螃蟹 维生素c long-40", t, " ")
        for (i in t) typical[t[i]] = 1
        printf "%20s %8s  %-5s %s\n", "cost", "ratio", "goal", "query"
        printf "%s %8.2f  %-5s %s\n", show(base), 1, "-", "(baseline: one pass of 猪肉 over the 409 heads)"
        for (i = 1; i <= n; ++i) {
            r = value[i] / base
            goal = (tag[i] in typical) ? (r <= 3 ? "ok" : "OVER") : "-"
            printf "%s %8.2f  %-5s %s\n", show(value[i]), r, goal, tag[i]
        }
    }' <<<"$csv"
