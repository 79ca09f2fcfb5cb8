#!/usr/bin/env bash
# Builds everything and runs every test (the default test preset).
# CTEST_PARALLEL_LEVEL sets the jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
# The Windows resource files' check is off by default (a Linux package needs
# no MinGW tools); every other test is in the default build.
bash scripts/build.sh -DTIRMUNA_CHECK_WINDOWS_RESOURCES=ON
# The X server and desktop tests (ctest -L 'xcb|desktop') run the window on
# real desktop pieces: Xvfb, D-Bus, the accessibility bus, fcitx5 and IBus
# with pinyin, weston, and the Orca screen reader speaking Chinese; the dist
# tests read the Windows resource files with MinGW's resource compiler. Their
# packages are debian/control's profile pkg.tirmuna.desktop.
bash scripts/deps.sh --with desktop
ctest --preset default --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
