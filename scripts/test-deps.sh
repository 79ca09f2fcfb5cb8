#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# Installs what building and every test need (scripts/test.sh runs it; the
# chroots of scripts/test-in-chroot.sh are made with it, so they hold exactly
# this and a missing package shows there): debian/control's Build-Depends
# with the profile pkg.tirmuna.desktop, which adds the X server and desktop
# suites (Xvfb, D-Bus, the accessibility bus, fcitx5 and IBus with pinyin,
# weston, the Orca screen reader speaking Chinese) and the Windows resource
# files' check (MinGW's resource compiler).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --with desktop
