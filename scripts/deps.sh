#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
# Installs the Debian packages that are missing.
#
#   deps.sh                  what building and testing need: debian/control's
#                            Build-Depends, the one list of them
#   deps.sh --with PROFILE   the same and the packages of the build profile
#                            pkg.tirmuna.PROFILE (desktop, windows, ci; see
#                            debian/control); --with may be given more than once
#   deps.sh PACKAGE...       the packages named (a script's own tools)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

profiles=()
packages=()
while (($#)); do
    case $1 in
    --with) profiles+=("pkg.tirmuna.$2"); shift 2 ;;
    *) packages+=("$1"); shift ;;
    esac
done
profile_list=$(IFS=,; echo "${profiles[*]}")

apt_get() {
    export DEBIAN_FRONTEND=noninteractive
    # Wait for another installation rather than fail on its lock.
    apt-get -o DPkg::Lock::Timeout=900 update
    apt-get -o DPkg::Lock::Timeout=900 -y --no-install-recommends "$@"
}

if ((${#packages[@]})); then
    missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    ((${#missing[@]} == 0)) || apt_get install "${missing[@]}"
fi
if ((${#packages[@]} == 0 || ${#profiles[@]})); then
    # dpkg-checkbuilddeps (dpkg-dev) says quietly whether anything is missing.
    if ! command -v dpkg-checkbuilddeps >/dev/null ||
        ! dpkg-checkbuilddeps ${profile_list:+-P "$profile_list"} "$root/debian/control" 2>/dev/null; then
        apt_get build-dep ${profile_list:+-P "$profile_list"} "$root"
    fi
fi
