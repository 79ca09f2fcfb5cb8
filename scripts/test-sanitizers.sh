#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitizers/ (the sanitizers preset) and runs the tests of our code
# there: all but the desktop and dist ones. CMAKE_BUILD_PARALLEL_LEVEL and
# CTEST_PARALLEL_LEVEL set the jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset sanitizers
cmake --build --preset sanitizers --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
ctest --preset sanitizers --parallel "$jobs"
# The X server tests with the sanitizer options libxkbcommon-x11 and libdbus need.
ctest --preset sanitizers-xcb --parallel "$jobs"
