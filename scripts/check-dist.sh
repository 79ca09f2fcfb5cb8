#!/usr/bin/env bash
# Checks the desktop integration and Windows resource files: the .desktop
# file, the AppStream metainfo and the manual pages as built, the .rc files,
# and the run paths of everything in build/. The checks are the CTest tests
# of label dist (tests/dist/check.sh); this installs their tools, builds and
# runs them. Prints one line per check and exits non-zero if any fails.
set -euo pipefail
cd "$(dirname "$0")/.."
# cpp is windres' preprocessor here (see tests/dist/check.sh).
bash scripts/deps.sh desktop-file-utils appstream man-db binutils-mingw-w64-x86-64 cpp
bash scripts/build.sh -DTIRMUNA_CHECK_WINDOWS_RESOURCES=ON
ctest --preset dist
