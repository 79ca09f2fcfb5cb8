#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# The X server the Windows tests share, and the end of the Wine server they
# share: CTest runs `start` before the first test and `stop` after the last
# (the fixture wine_session, cmake/WindowsRun.cmake).
#
#   wine-session.sh start|stop SETTINGS
set -euo pipefail
# shellcheck source=/dev/null
source "$2"
session=$tirmuna_wine_session

stop() {
    if [[ -s $session ]]; then
        local display server
        read -r display server <"$session"
        # Every Wine process of the tests ends before its display goes.
        WINEPREFIX=$tirmuna_wine_prefix DISPLAY=:$display wineserver --wait || true
        if kill "$server" 2>/dev/null; then
            while kill -0 "$server" 2>/dev/null; do sleep 0.1; done
        fi
    fi
    rm -f "$session"
}

case $1 in
start)
    stop
    mkdir -p "$(dirname "$session")"
    # The server picks a free display itself (-displayfd), and outlives this
    # script: in a session of its own, holding none of CTest's pipes.
    setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -r \
        3>"$session.display" </dev/null >"$session.log" 2>&1 &
    server=$!
    for _ in $(seq 200); do
        [[ -s $session.display ]] && break
        kill -0 "$server" 2>/dev/null || { cat "$session.log" >&2; exit 1; }
        sleep 0.05
    done
    [[ -s $session.display ]] || { echo "Xvfb did not start" >&2; kill "$server"; exit 1; }
    echo "$(head -n1 "$session.display") $server" >"$session"
    rm -f "$session.display"
    echo "Xvfb on :$(cut -d' ' -f1 "$session") for the Windows tests"
    ;;
stop) stop ;;
*) echo "usage: wine-session.sh start|stop SETTINGS" >&2; exit 2 ;;
esac
