#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# Memory while typing in the real window on the xcb platform: runs
# bench_typing_soak (warm-up of 100 typed searches and 300 "c" + Backspace
# pairs, then 1,200 pairs, then 400 more searches) and prints the resident
# size at each step. Run a second time with SOAK_CLEAR_UNDO=1 to see what the
# query box's undo history adds. Runs under Xvfb when there is no display.
#
# usage: bench/soak-typing.sh [BUILD_DIR] [PAIRS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
pairs=${2:-1200}

bash bench/configure.sh "$build"
cmake --build "$build" --target bench_typing_soak >/dev/null
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    bash scripts/deps.sh xvfb xauth
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$build" "$pairs"
fi
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
QT_QPA_PLATFORM=xcb "$build/bench/bench_typing_soak" "$pairs"
