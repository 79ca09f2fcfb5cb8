#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# Chroots of the Debian releases the project is built and tested on, made by
# mmdebstrap from the archive this machine's apt sources name, and kept for
# the day, one cache for every script that needs them.
#
# Sourced by other scripts:
#   source scripts/chroot.sh
#   chroot_sources SUITE                 the sources file (deb822) for SUITE
#   chroot_tarball SUITE NAME EXT EXTRA [mmdebstrap options...]
#                                        the path of a kept chroot tarball
#   in_chroot ROOT COMMAND...            runs COMMAND in an unpacked chroot
# Run as a command, it prints the tarball of a plain build chroot:
#   bash scripts/chroot.sh SUITE
#
# SUITE is a code name: bookworm (Debian 12), trixie (Debian 13) or sid
# (unstable). Needs root (chroots and namespaces).

chroot_cache=${TIRMUNA_DEBIAN_CACHE:-/var/cache/tirmuna-debian}

# The first archive address this machine's apt sources give for Debian
# itself (not its security archive).
chroot_mirror() {
    local f uri
    for f in /etc/apt/sources.list.d/*.sources; do
        [[ -s $f ]] || continue
        uri=$(awk '/^URIs:/ { for (i = 2; i <= NF; i++) if ($i !~ /security/) { print $i; exit } }' "$f")
        [[ -n $uri ]] && { echo "$uri"; return; }
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -s $f ]] || continue
        uri=$(awk '$1 == "deb" && $2 !~ /security/ && $2 !~ /^\[/ { print $2; exit }' "$f")
        [[ -n $uri ]] && { echo "$uri"; return; }
    done
    echo "chroot.sh: no Debian archive in this machine's apt sources" >&2
    return 1
}

# Writes the sources for SUITE into the cache and prints the file's path.
# Stable releases get their updates and security suites too.
chroot_sources() {
    local suite=$1 mirror security file
    mirror=$(chroot_mirror) || return 1
    security=${mirror%/debian}/debian-security
    mkdir -p "$chroot_cache"
    file=$chroot_cache/$suite.sources
    {
        printf 'Types: deb\nURIs: %s\n' "$mirror"
        if [[ $suite == sid ]]; then
            printf 'Suites: sid\n'
        else
            printf 'Suites: %s %s-updates\n' "$suite" "$suite"
        fi
        printf 'Components: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
        if [[ $suite != sid ]]; then
            printf '\nTypes: deb\nURIs: %s\nSuites: %s-security\n' "$security" "$suite"
            printf 'Components: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
        fi
    } >"$file.$$"
    mv "$file.$$" "$file"
    echo "$file"
}

# Options every mmdebstrap call and every apt inside the chroot needs for
# SUITE: unstable's Release file is signed for a short time only, and a
# machine whose clock runs past it must still read it.
chroot_aptopts() {
    [[ $1 == sid ]] && printf '%s\n' '--aptopt=Acquire::Check-Valid-Until "false"'
    return 0
}

# Prints the path of a chroot tarball of SUITE made by mmdebstrap with the
# options given after NAME, EXT and EXTRA, kept while the day, the sources,
# those options and EXTRA (what else the chroot depends on, say a hash of
# debian/control) stay the same; an older one of the same name is removed.
chroot_tarball() {
    local suite=$1 name=$2 extension=$3 extra=$4
    shift 4
    local sources key tarball partial lock
    local -a aptopts
    sources=$(chroot_sources "$suite") || return 1
    mapfile -t aptopts < <(chroot_aptopts "$suite")
    key=$({ date -u +%F; cat "$sources"; printf '%s\n' "$suite" "$extra" "$@"; } | sha256sum | cut -c1-16)
    tarball=$chroot_cache/$suite-$name-$key.$extension
    # Two scripts that want the same chroot at once (CI runs several side by
    # side) make it once: the second waits for the first.
    exec {lock}>"$chroot_cache/$suite-$name.lock"
    flock "$lock"
    if [[ ! -f $tarball ]]; then
        rm -f "$chroot_cache/$suite-$name"-*."$extension"
        partial=$chroot_cache/partial-$suite-$name.$extension
        mmdebstrap --quiet "${aptopts[@]}" "$@" "$suite" "$partial" "$sources" >&2 || { exec {lock}>&-; return 1; }
        mv "$partial" "$tarball"
    fi
    exec {lock}>&-
    echo "$tarball"
}

# Runs a command in a chroot of its own mount, network, host-name and
# process namespaces: no network but its own loopback (X, D-Bus and the
# speech server may listen there), and nothing mounted outlives it.
in_chroot() {
    local root=$1
    shift
    unshare --mount --net --uts --pid --fork --kill-child -- bash -c '
        set -e
        root=$1
        shift
        mount -t proc proc "$root/proc"
        mount --rbind /dev "$root/dev"
        ip link set lo up
        hostname tirmuna-chroot
        exec chroot "$root" "$@"' in_chroot "$root" "$@"
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    set -euo pipefail
    (($# == 1)) || { echo "usage: $0 bookworm|trixie|sid" >&2; exit 2; }
    command -v mmdebstrap >/dev/null || bash "$(dirname "$0")/deps.sh" mmdebstrap
    chroot_tarball "$1" buildd tar "" --variant=buildd
fi
