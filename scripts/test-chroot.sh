#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# The clean test chroot of a Debian release, shared by the scripts that run
# something in it (scripts/test-in-chroot.sh: the tests;
# bench/compare-orca-rows-in-chroot.sh: the screen-reader benchmark).
#
# Sourced from the tree's top folder:
#   source scripts/test-chroot.sh
#   test_chroot_prepare SUITE     the kept chroot (made when missing) unpacked
#                                 afresh into build-chroot-SUITE/root with the
#                                 tree copied to /src/tirmuna; sets tarball,
#                                 work and root, and ends whatever runs in it
#                                 on the way out
#   test_chroot_run LOG COMMAND   runs the shell COMMAND there from
#                                 /src/tirmuna, output into LOG; sets status
# The chroot holds only what scripts/test-deps.sh installs (debian/control's
# build dependencies through scripts/deps.sh, and the test tools) and has no
# network, so a package the lists lack fails the run instead of being
# fetched. It is made once a day and kept while those lists stay the same
# (scripts/chroot.sh). Nothing it mounts or starts outlives the script, pass
# or fail. Needs root.
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL set the jobs (4).
source scripts/chroot.sh

test_chroot_prepare() {
    suite=$1
    command -v mmdebstrap >/dev/null || bash scripts/deps.sh mmdebstrap

    local lists
    lists=$(cat scripts/deps.sh scripts/test-deps.sh debian/control | sha256sum | cut -c1-16)
    # mmdebstrap's minimal apt variant, then the project's own install step run
    # inside it, as a contributor runs it on a fresh system.
    tarball=$(chroot_tarball "$suite" test tar "$lists" --variant=apt \
        --customize-hook='mkdir -p "$1/tmp/tirmuna-deps"' \
        --customize-hook='copy-in scripts debian /tmp/tirmuna-deps' \
        --customize-hook='chroot "$1" bash /tmp/tirmuna-deps/scripts/test-deps.sh' \
        --customize-hook='chroot "$1" apt-get clean' \
        --customize-hook='rm -rf "$1/tmp/tirmuna-deps"')

    work=$PWD/build-chroot-$suite
    root=$work/root
    test_chroot_pid=
    trap test_chroot_finish EXIT
    trap 'exit 130' INT TERM

    rm -rf "$root"
    mkdir -p "$root/src/tirmuna"
    tar -xf "$tarball" -C "$root"
    # A booted system has a machine id (libdbus aborts without one); each run is
    # a new machine.
    od -An -N16 -tx1 /dev/urandom | tr -d ' \n' >"$root/etc/machine-id"
    echo >>"$root/etc/machine-id"
    # The tree as a fresh clone has it: no build trees, no git metadata.
    tar --exclude=./.git --exclude='./build*' --exclude='./obj-*' -cf - . | tar -xf - -C "$root/src/tirmuna"
}

test_chroot_finish() {
    local status=$?
    # The chroot's processes live in a PID namespace of their own: ending
    # unshare ends them all (its --kill-child), and its mount namespace goes
    # with them. unshare ignores SIGTERM while it waits, so it gets SIGKILL.
    local pid=$test_chroot_pid
    if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then
        local child
        for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do
            kill -KILL "$child" 2>/dev/null || true
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    if findmnt -rn -o TARGET | grep -qF "$root"; then
        echo "$(basename "$0"): mounts left under $root" >&2
        status=1
    fi
    exit "$status"
}

test_chroot_run() {
    local log=$1 command=$2
    in_chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin \
        LANG=C.UTF-8 CI=true TIRMUNA_CONFIGURE_PRESET="${TIRMUNA_CONFIGURE_PRESET:-default}" \
        CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-4}" CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-4}" \
        bash -c "cd /src/tirmuna && $command" >"$log" 2>&1 &
    test_chroot_pid=$!
    status=0
    wait "$test_chroot_pid" || status=$?
    test_chroot_pid=
}
