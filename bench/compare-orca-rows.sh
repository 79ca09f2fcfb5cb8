#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# Orca's wait from an arrow key to a pair row's speech at the top, middle and
# bottom of the list, tirmuna against Qt's stock list of the same rows.
# usage: bench/compare-orca-rows.sh [BUILD_DIR] [PASSES]   (PASSES: 5 unless given)
# TIRMUNA_BEFORE=OTHER_BUILD/src/app/tirmuna adds that build to every pass.
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
bash "$here/../scripts/deps.sh" xvfb xdotool dbus at-spi2-core python3-pyatspi orca speech-dispatcher \
    speech-dispatcher-espeak-ng espeak-ng locales
bash "$here/configure.sh" "$build"
cmake --build "$build" --target tirmuna tirmuna-query bench_orca_stock_list >/dev/null
exec /usr/bin/python3 "$here/orca_rows.py" "$build/src/app/tirmuna" "$build/bench/bench_orca_stock_list" \
    "$build/src/cli/tirmuna-query" "${2:-5}"
