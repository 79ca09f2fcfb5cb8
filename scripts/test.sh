#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# Builds everything and runs every test (the default test preset), after
# installing what they need (scripts/test-deps.sh).
# CTEST_PARALLEL_LEVEL sets the jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/test-deps.sh
# The Windows resource files' check is off by default (a Linux package needs
# no MinGW tools); every other test is in the default build.
bash scripts/build.sh -DTIRMUNA_CHECK_WINDOWS_RESOURCES=ON
ctest --preset default --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
