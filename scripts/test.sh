#!/usr/bin/env bash
# Builds everything and runs every test (the default test preset).
# CTEST_PARALLEL_LEVEL sets the jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
# The Windows resource files' check is off by default (a Linux package needs
# no MinGW tools); every other test is in the default build.
bash scripts/build.sh -DTIRMUNA_CHECK_WINDOWS_RESOURCES=ON
# The desktop tests (ctest -L desktop) run the window on real desktop pieces:
# Xvfb, D-Bus, the accessibility bus, fcitx5 and IBus with pinyin, weston, and
# the Orca screen reader speaking Chinese (a zh_CN locale built from locales).
bash scripts/deps.sh xvfb xdotool dbus at-spi2-core python3-pyatspi \
    fcitx5 fcitx5-chinese-addons fcitx5-frontend-qt6 ibus ibus-libpinyin weston qt6-wayland \
    orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng locales
# The dist tests (ctest -L dist) read the shipped files with these tools.
bash scripts/deps.sh desktop-file-utils appstream man-db binutils-mingw-w64-x86-64 cpp
ctest --preset default --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
