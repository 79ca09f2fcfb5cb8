#!/usr/bin/env bash
# Installs what building and every test need (scripts/test.sh runs it; the
# chroots of scripts/test-in-chroot.sh are made with it, so they hold exactly
# this and a missing package shows there).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# The desktop tests (ctest -L desktop) run the window on real desktop pieces:
# Xvfb, D-Bus, the accessibility bus, fcitx5 and IBus with pinyin, weston, and
# the Orca screen reader speaking Chinese (a zh_CN locale built from locales).
bash scripts/deps.sh xvfb xdotool dbus at-spi2-core python3-pyatspi \
    fcitx5 fcitx5-chinese-addons fcitx5-frontend-qt6 ibus ibus-libpinyin weston qt6-wayland \
    orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng locales
# The dist tests (ctest -L dist) read the shipped files with these tools.
bash scripts/deps.sh desktop-file-utils appstream man-db binutils-mingw-w64-x86-64 cpp
