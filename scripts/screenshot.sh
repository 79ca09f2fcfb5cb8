#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# Takes the README's picture from the real window: builds the program alone,
# starts it on a private Xvfb (tests/run-on-xvfb.sh) under openbox, types
# 柿子和螃蟹 into the query box and presses 查询 as a user would, and writes the
# window with its frame to a PNG.
#
# usage: scripts/screenshot.sh [OUTPUT.png]   (default: docs/images/tirmuna.png)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/images/tirmuna.png}
build="build-screenshot"
# Everything below runs on an Xvfb of its own, without key repeats: a key
# held while the machine is busy must stay one key.
if [[ -z ${TIRMUNA_SCREENSHOT_XVFB:-} ]]; then
    bash scripts/deps.sh
    bash scripts/deps.sh xvfb openbox xdotool imagemagick x11-utils
    # A build folder of its own, without tests or benchmarks: only the window is needed.
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$build" --target tirmuna --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
    TIRMUNA_SCREENSHOT_XVFB=1 exec tests/run-on-xvfb.sh bash scripts/screenshot.sh "$out"
fi

work=$(mktemp -d)
pids=()
cleanup() {
    local pid i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

unset WAYLAND_DISPLAY
mkdir -m 700 "$work/runtime" "$work/home"
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
# openbox owns the window manager selection once it manages the screen.
for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 "${pids[0]}" 2>/dev/null || { cat "$work/openbox.log" >&2; exit 1; }
    sleep 0.05
done

"$build/src/app/tirmuna" >"$work/tirmuna.log" 2>&1 &
pids+=($!)
window=$(timeout 60 xdotool search --sync --onlyvisible --pid "${pids[1]}" | head -n1) ||
    { cat "$work/tirmuna.log" >&2; echo "the window did not appear" >&2; exit 1; }
xdotool windowactivate --sync "$window"

# The window with openbox's frame around it, and the frame's title bar.
read -r x y w h < <(xwininfo -id "$window" |
    awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width/ {w=$NF} /Height/ {h=$NF}
         END {print x, y, w, h}')
read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
frame=$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))
title_bar=$((w + left + right))x$top+$((x - left))+$((y - top))
capture() { import -window root -crop "$1" +repage -strip -define png:exclude-chunks=date,time "$2"; }
capture "$title_bar" "$work/title-before.png"

# Focus starts on 退出; five Tabs reach the query box (软件更新, the page tabs,
# the pair list, the result pane, the query box). xdotool types a character
# missing from the keyboard map by remapping a spare key, which a busy window
# may read after the next remapping; the caption (the reversed pair, set by
# the search) tells whether the query arrived whole, and a wrong one is typed again.
want=螃蟹+柿子
xdotool key --delay 100 Tab Tab Tab Tab Tab
for attempt in 1 2 3 4 5; do
    xdotool key ctrl+a BackSpace
    xdotool type --delay 150 柿子和螃蟹
    xdotool key --delay 100 Tab space
    for _ in $(seq 100); do
        [[ $(xdotool getwindowname "$window") == "$want" ]] && break 2
        sleep 0.05
    done
    echo "attempt $attempt: the caption reads '$(xdotool getwindowname "$window")', typing again" >&2
    xdotool key shift+Tab
done
[[ $(xdotool getwindowname "$window") == "$want" ]] || { echo "the search never showed $want" >&2; exit 1; }

# openbox redraws its title bar in its own time: wait until it shows the new
# caption, then until two captures in a row agree, so every repaint is in.
for _ in $(seq 200); do
    capture "$title_bar" "$work/title-now.png"
    cmp -s "$work/title-before.png" "$work/title-now.png" || break
    sleep 0.05
done
cmp -s "$work/title-before.png" "$work/title-now.png" && { echo "openbox never redrew the caption" >&2; exit 1; }
capture "$frame" "$work/shot.png"
for _ in $(seq 50); do
    capture "$frame" "$work/again.png"
    cmp -s "$work/shot.png" "$work/again.png" && break
    mv "$work/again.png" "$work/shot.png"
done
mkdir -p "$(dirname "$out")"
cp "$work/shot.png" "$out"
echo "Wrote $out ($frame, $(du -k "$out" | cut -f1) KiB)"
