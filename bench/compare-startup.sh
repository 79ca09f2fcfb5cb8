#!/usr/bin/env bash
# Start-up of tirmuna's window against a bare Qt window of the same size, both
# ending at their first frame: wall time with hyperfine, peak memory with
# /usr/bin/time -v. Runs under Xvfb when there is no display.
#
# usage: bench/compare-startup.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

bash scripts/deps.sh hyperfine time xvfb xauth
cmake --build "$build" --target bench_startup_window bench_startup_bare >/dev/null

# xvfb-run sets DISPLAY, so the second run goes straight on.
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$build"
fi

window=$build/bench/bench_startup_window
bare=$build/bench/bench_startup_bare
hyperfine --warmup 3 --runs 30 -N "$bare" "$window"

peak() { /usr/bin/time -v "$1" 2>&1 >/dev/null | awk -F: '/Maximum resident/ { gsub(/ /, "", $2); print $2 }'; }
bare_kb=$(peak "$bare")
window_kb=$(peak "$window")
echo "peak memory: bare ${bare_kb} KiB, tirmuna ${window_kb} KiB, difference $(((window_kb - bare_kb) / 1024)) MiB"
