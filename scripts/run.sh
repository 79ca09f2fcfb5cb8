#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# Builds the two programs and runs the window. Where the window cannot open a
# display (none named, or one that is not there) it answers one lookup in the
# terminal with tirmuna-query instead (pass a query as arguments); any other
# exit status of the window is passed on.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset default
cmake --build --preset programs --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

# The window's errors reach the terminal as they come, and a file for the
# check below; with pipefail the status is the window's.
errors=$(mktemp)
status=0
{ ./build/src/app/tirmuna 2>&1 >&3 3>&- | tee "$errors" >&2 3>&-; } 3>&1 || status=$?
if ((status == 1)) && grep -q '^tirmuna: no graphical display could be opened' "$errors"; then
    rm -f "$errors"
    echo "No display could be opened; answering in the terminal with tirmuna-query." >&2
    exec ./build/src/cli/tirmuna-query "${@:-柿子和螃蟹}"
fi
rm -f "$errors"
exit "$status"
