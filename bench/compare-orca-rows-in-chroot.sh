#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# bench/compare-orca-rows.sh in the clean test chroot of a Debian release,
# trixie (Debian 13: Qt 6.8, Orca 48) or sid (unstable: Qt 6.11, Orca 51), the
# chroot scripts/test-in-chroot.sh runs the tests in (scripts/test-chroot.sh).
# Prints the benchmark's output as it ends; the whole log is
# build-chroot-SUITE/orca-rows.log. Needs root.
#   bash bench/compare-orca-rows-in-chroot.sh SUITE [PASSES]   (PASSES: 5 unless given)
# ORCA_ROWS_PANE=1 adds the stock list with its pane, as there.
set -euo pipefail
cd "$(dirname "$0")/.."
(($# == 1 || $# == 2)) || { echo "usage: $0 trixie|sid [PASSES]" >&2; exit 2; }
passes=${2:-5}
[[ $passes =~ ^[0-9]+$ ]] || { echo "$0: PASSES is a number" >&2; exit 2; }
pane=${ORCA_ROWS_PANE:-}
[[ -z $pane || $pane == 1 ]] || { echo "$0: ORCA_ROWS_PANE is 1 or unset" >&2; exit 2; }
source scripts/test-chroot.sh
test_chroot_prepare "$1"
log=$work/orca-rows.log

echo "== $suite: bench/compare-orca-rows.sh in a clean chroot ($tarball)"
test_chroot_run "$log" "ORCA_ROWS_PANE=$pane bash bench/compare-orca-rows.sh build $passes"
cat "$log"
echo "== $suite: exit status $status"
exit "$status"
