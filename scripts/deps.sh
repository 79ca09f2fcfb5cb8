#!/usr/bin/env bash
# Installs Debian packages that are missing: the ones given as arguments, or,
# with none, what building and testing need on Debian 12.
set -euo pipefail

if (($#)); then
    packages=("$@")
else
    packages=(cmake g++ make qt6-base-dev qt6-tools-dev qt6-l10n-tools libgl-dev libxcb1-dev zlib1g-dev fonts-noto-cjk
        qt6-translations-l10n xvfb)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    export DEBIAN_FRONTEND=noninteractive
    # Wait for another installation rather than fail on its lock.
    apt-get -o DPkg::Lock::Timeout=900 update
    apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends "${missing[@]}"
fi
