#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# The Windows command prints what the Linux one does, with CR LF line ends;
# its listings are the same bytes. Run through cmake/wine-run.sh --env.
#   compare_with_linux.sh LINUX_QUERY WINDOWS_QUERY.exe WORK
set -euo pipefail
linux=$1 exe=$2 work=$3
mkdir -p "$work"
query=柿子和螃蟹 got=$work/query-windows.txt want=$work/query-linux.txt
"$linux" "$query" | sed 's/$/\r/' >"$want"
wine "$exe" "$query" >"$got"
cmp "$want" "$got"
for listing in --lines --pairs; do
    "$linux" "$listing" >"$want"
    wine "$exe" "$listing" >"$got"
    cmp "$want" "$got"
done
echo "tirmuna-query.exe $query: the Linux build's bytes, with CR LF line ends; --lines, --pairs: the same bytes"
