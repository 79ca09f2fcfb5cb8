#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# A query made only of joiners against a plain query of the same length, in
# tirmuna-query: peak memory (/usr/bin/time) and wall time (hyperfine). The
# query is eight 120,000-character arguments (a single argument may hold at
# most 128 KiB), which the program joins with spaces, so the flood is
# 960,007 joiners. Goal: within a few MiB and a few milliseconds of the plain
# query.
#
# usage: bench/compare-joiner-flood.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

bash scripts/deps.sh hyperfine time
cmake --build "$build" --target tirmuna-query >/dev/null
query=$build/src/cli/tirmuna-query

words() { local w; w=$(head -c 120000 /dev/zero | tr '\0' "$1"); printf '%s\n' "$w" "$w" "$w" "$w" "$w" "$w" "$w" "$w"; }
mapfile -t joiners < <(words +)
mapfile -t plain < <(words x)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# time notes the exit status 1 (nothing found) on a line of its own first.
peak() { /usr/bin/time -o "$work/time" -f %M "$query" "$@" >/dev/null || true; tail -n 1 "$work/time"; }
# Nothing matches either query; any other status means the run went wrong.
check() {
    local status=0
    "$query" "${@:2}" >/dev/null || status=$?
    if ((status != 1)); then
        echo "$1: tirmuna-query exited with $status, expected 1 (nothing found)" >&2
        exit 1
    fi
}
check joiners "${joiners[@]}"
check plain "${plain[@]}"

joiners_kb=$(peak "${joiners[@]}")
plain_kb=$(peak "${plain[@]}")
echo "peak memory: joiners ${joiners_kb} KiB, plain ${plain_kb} KiB, difference $(((joiners_kb - plain_kb) / 1024)) MiB"

# hyperfine takes each command as one string; pass the words through files.
printf '%s\n' "${joiners[@]}" >"$work/joiners"
printf '%s\n' "${plain[@]}" >"$work/plain"
# -x -s: one call with all eight words, never split into several.
hyperfine -N --warmup 3 --runs 20 -i \
    -n joiners "xargs -x -s 1048576 -a $work/joiners $query" \
    -n plain "xargs -x -s 1048576 -a $work/plain $query"
