#!/usr/bin/env bash
# Builds everything and runs every test (the default test preset), after
# installing what they need (scripts/test-deps.sh).
# CTEST_PARALLEL_LEVEL sets the jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/test-deps.sh
bash scripts/build.sh
ctest --preset default --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
