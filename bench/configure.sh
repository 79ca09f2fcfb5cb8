#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# Turns the benchmarks on in a build tree (they are off by default): build/
# through the bench preset, the default build with TIRMUNA_BUILD_BENCHMARKS=ON,
# so they time what the tests check; any other configured tree by that option
# alone, keeping its other settings. The other bench scripts run this first.
#
# usage: bench/configure.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-build}")
if [[ $build == "$root/build" ]]; then
    cd "$root"
    cmake --preset bench >/dev/null
elif [[ -f $build/CMakeCache.txt ]]; then
    cmake "$build" -DTIRMUNA_BUILD_BENCHMARKS=ON >/dev/null
else
    echo "bench/configure.sh: $build is not a configured build tree" >&2
    exit 1
fi
