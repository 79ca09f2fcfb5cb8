#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# Checks the desktop integration and Windows resource files: the .desktop
# file, the AppStream metainfo and the manual pages as built, the .rc files,
# and the run paths of everything in build/. The checks are the CTest tests
# of label dist (tests/dist/check.sh); this installs their tools, builds and
# runs them. Prints one line per check and exits non-zero if any fails.
set -euo pipefail
cd "$(dirname "$0")/.."
# Their tools are among debian/control's Build-Depends, the Windows resource
# compiler and cpp (windres' preprocessor here, see tests/dist/check.sh) in
# the profile pkg.tirmuna.desktop.
bash scripts/deps.sh --with desktop
bash scripts/build.sh -DTIRMUNA_CHECK_WINDOWS_RESOURCES=ON
ctest --preset dist
