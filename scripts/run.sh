#!/usr/bin/env bash
# Builds the program and runs it. Without a display it answers one lookup in
# the terminal instead (tirmuna-query; pass a query as arguments).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    exec ./build/src/app/tirmuna
fi
echo "No display found; answering in the terminal with tirmuna-query." >&2
exec ./build/src/cli/tirmuna-query "${@:-柿子和螃蟹}"
