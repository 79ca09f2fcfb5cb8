#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# Runs the README's test command (scripts/test.sh, every label) in a clean
# chroot of a Debian release: trixie (Debian 13) or sid (unstable).
#   bash scripts/test-in-chroot.sh SUITE
# The chroot holds only what scripts/test-deps.sh installs (debian/control's
# build dependencies through scripts/deps.sh, and the test tools) and has no
# network, so a package the lists lack fails the run instead of being
# fetched. It is made once a day and kept while those lists stay the same
# (scripts/chroot.sh, scripts/test-chroot.sh); each run unpacks it afresh into
# build-chroot-SUITE/, copies the tree in and ends with that platform's CTest
# summary. Nothing it mounts or starts outlives it, pass or fail. Needs root.
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL set the jobs (4).
set -euo pipefail
cd "$(dirname "$0")/.."
(($# == 1)) || { echo "usage: $0 trixie|sid" >&2; exit 2; }
source scripts/test-chroot.sh
test_chroot_prepare "$1"
log=$work/test.log

echo "== $suite: scripts/test.sh in a clean chroot ($tarball)"
test_chroot_run "$log" 'bash scripts/test.sh'
echo "== $suite: CTest summary (full log: $log)"
summary=$(sed -n '/tests passed, /,$p' "$log")
# A run that stopped before CTest shows where.
if [[ -n $summary ]]; then echo "$summary"; else tail -n 40 "$log"; fi
echo "== $suite: exit status $status"
exit "$status"
