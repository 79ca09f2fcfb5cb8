#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# Configures and builds into ./build with the default preset (extra arguments
# go to the configure step), or the preset TIRMUNA_CONFIGURE_PRESET names (CI:
# ci, the same folder with warnings as errors). CMAKE_BUILD_PARALLEL_LEVEL
# sets the jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset "${TIRMUNA_CONFIGURE_PRESET:-default}" "$@"
cmake --build --preset default --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
