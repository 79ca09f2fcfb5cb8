#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# What one pair row costs when a screen reader asks it, without the screen
# reader: tirmuna's pair list against Qt's stock list of the same rows.
# usage: bench/compare-atspi-rows.sh [BUILD_DIR] [PASSES] [--instructions]   (PASSES: 20 unless given)
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
bash "$here/configure.sh" "$build"
cmake --build "$build" --target tirmuna tirmuna-query bench_orca_stock_list >/dev/null
shift $(( $# > 0 ? 1 : 0 ))
tools=(xvfb xdotool dbus at-spi2-core python3-pyatspi)
[[ " $* " == *" --instructions "* ]] && tools+=(valgrind)
bash "$here/../scripts/deps.sh" "${tools[@]}"
exec /usr/bin/python3 "$here/atspi_rows.py" "$build/src/app/tirmuna" "$build/bench/bench_orca_stock_list" "$@"
